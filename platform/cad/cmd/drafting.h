// What the drawing and editing commands share: making entities with the
// current colour and linetype, moving, turning, scaling and mirroring them
// with their attributes and vertices, colours by name and number, and the
// drawing's extents.
#ifndef QX_PLATFORM_CAD_CMD_DRAFTING_H
#define QX_PLATFORM_CAD_CMD_DRAFTING_H

#include <optional>
#include <string>
#include <vector>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/task.h"
#include "platform/cad/db/database.h"
#include "platform/cad/select/selection.h"

namespace cad::cmd {

// Makes an entity from its type and groups (layer CLAYER), with CECOLOR and
// CELTYPE as its colour and linetype unless they are BYLAYER; the entity
// made, or null when the host refused it.
Entity *make_entity(const std::string &type, std::vector<Group> groups);
// Appends CECOLOR and CELTYPE to an entmake list, unless BYLAYER, for the
// commands that build their lists themselves; false when an allocation
// failed.
bool append_current_properties(resbuf *list);
// The same for a complex entity: the main one, then its sub-entities (the
// VERTEXes of a POLYLINE); the SEQEND is added.
Entity *make_complex(const std::string &type, std::vector<Group> groups,
                     const std::vector<std::vector<Group>> &subs, const std::string &sub_type);

// A map of the plane: x' = a x + b y + tx, y' = c x + d y + ty, z' = z + tz;
// a turn, a uniform scale, a mirror or their product.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0, tz = 0;

    static Transform move(double dx, double dy, double dz = 0);
    static Transform rotate(const Point3 &base, double angle);
    static Transform scale(const Point3 &base, double factor);
    static Transform mirror(const Point3 &p1, const Point3 &p2);

    Point3 apply(const Point3 &p) const;
    Point3 apply_vector(const Point3 &v) const;  // no translation
    double factor() const;                       // the scale of lengths
    double turn() const;                         // the angle the X axis turns by
    bool mirrored() const;                       // det < 0
};

// The groups of an entity mapped (points, lengths, angles, the bulges of a
// mirrored polyline, a mirrored text kept readable unless MIRRTEXT is 1).
std::vector<Group> transformed(const Entity &e, const Transform &t);
// An entity and its sub-entities, changed in place (journaled).
void transform_in_place(Entity &e, const Transform &t);
// A copy of an entity and its sub-entities added beside it, mapped; the
// second form adds it to another container (null: the drawing).
Entity *copy_transformed(const Entity &e, const Transform &t);
Entity *copy_transformed_into(const Entity &e, const Transform &t, Block *into);

// The entity and what goes with it: an INSERT's ATTRIBs, a POLYLINE's
// VERTEXes, and their SEQEND.
std::vector<Entity *> with_subs(Entity &e);

// The commands of drafting_commands.cpp's list, registered.
void register_drafting_commands();
// A system variable's name typed as a command: SETVAR for that variable
// (setvar_command.cpp); false when the name is no variable's.
bool start_variable_command(std::string_view name);

// A colour as typed: BYLAYER (256), BYBLOCK (0), a number 1-255 or a
// standard colour's name.
std::optional<int> parse_color(const std::string &typed);
// "1 (red)", "BYLAYER", "12".
std::string color_name(int color);

// The questions the drawing commands ask again until answered: a point, a
// distance (typed, or to a point from base when given) and an angle (typed,
// or towards a point from base).  With enter, a bare Enter answers with
// nothing; an answer that is a keyword of the list, when one is given, goes
// to *keyword instead.
Task get_point(Context &ctx, std::string prompt, std::optional<Point3> *out, bool enter = false,
               std::vector<std::string> keywords = {}, std::string *keyword = nullptr);
Task get_distance(Context &ctx, std::string prompt, const Point3 *base, std::optional<double> *out,
                  bool enter = false, std::vector<std::string> keywords = {}, std::string *keyword = nullptr);
Task get_angle(Context &ctx, std::string prompt, const Point3 *base, std::optional<double> *out,
               bool enter = false, std::vector<std::string> keywords = {}, std::string *keyword = nullptr);

// An angle answered as an amount to turn by: typed in current angle units
// without ANGBASE (so "90" turns by a quarter whatever the base angle), or
// the direction from base to a point.
std::optional<double> angle_amount(const Answer &a, const Point3 *base = nullptr);
// Asks until the answer is such an amount.
Task get_amount(Context &ctx, std::string prompt, const Point3 *base, double *out);

// The selected entities an editing command may change: those on locked
// layers are left out ("n were on a locked layer.").
std::vector<Entity *> editable(const SelectionSet &chosen);
// Asks "Select objects: " and gives what may be edited.
Task select_editable(Context &ctx, std::vector<Entity *> *out);
// The same, then "Base point: " when anything was selected (ROTATE, SCALE).
Task select_with_base(Context &ctx, std::vector<Entity *> *out, std::optional<Point3> *base);
// The displacement MOVE and COPY take: from the base point to the second
// point, or the base point itself when Enter answered the second.
Point3 displacement(const Point3 &base, const std::optional<Point3> &second);

// The extents of the drawing's visible entities, or nothing for none.
struct Window {
    double x1, y1, x2, y2;
};
std::optional<Window> drawing_extents();

}  // namespace cad::cmd

#endif
