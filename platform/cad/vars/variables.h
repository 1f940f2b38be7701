// The host's system variables as the rest of the host reaches them: typed
// reads, writes from inside the host (read-only variables included, so the
// command processor can keep CMDACTIVE, UNDO its UNDOCTL, OPEN and SAVE
// DWGNAME and DWGPREFIX), the defaults of a new drawing, and the variables a
// drawing saves for the DXF header.  Applications go through ads_getvar and
// ads_setvar instead, which refuse read-only variables and check every value.
// Test-facing as well: the application module never includes this.
#ifndef QX_PLATFORM_CAD_VARS_VARIABLES_H
#define QX_PLATFORM_CAD_VARS_VARIABLES_H

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// What a variable holds.  ads_getvar reports them as RTSHORT, RTREAL, RTSTR,
// RTPOINT (a 2D point: its Z is 0 and meaningless) and RT3DPOINT.
enum class VarKind { Short, Real, String, Point2, Point3 };

// Where a value lives.  Drawing: saved with the drawing, reset by a new
// drawing.  Session: not saved, back to its default in every new drawing.
// Profile: the user's settings, kept from drawing to drawing.
enum class VarScope { Drawing, Session, Profile };

struct VarValue {
    VarKind kind = VarKind::Short;
    short i = 0;                      // Short
    double r = 0.0;                   // Real
    std::array<double, 3> p{};        // Point2, Point3
    std::string s;                    // String

    static VarValue of_short(short v);
    static VarValue of_real(double v);
    static VarValue of_string(std::string v);
    static VarValue of_point2(double x, double y);
    static VarValue of_point3(const std::array<double, 3> &v);
    bool operator==(const VarValue &) const = default;
};

// One variable of the host's table.
struct VarInfo {
    std::string name;           // upper case, without the "$" of the DXF header
    VarKind kind;
    VarScope scope;
    bool read_only;             // for applications; the host may still set it
    short dxf_code;             // group code of its HEADER entry, 0 when not saved
    double min = 0.0, max = 0.0;  // range of a Short or Real when min < max
    bool positive = false;      // a Real that must be > 0
    VarValue initial;           // the value of a new drawing (or a fresh profile)
    // A variable the host works out when it is read (the clock's CDATE and
    // DATE) rather than keeps; read only.
    VarValue (*computed)() = nullptr;
};

// The drafting variables (drafting_variables.cpp): current colour and
// linetype, the drawing aids, the clock, the last measurements, the
// dimension variables.  Rows of the table like the others.
std::vector<VarInfo> drafting_rows();

// ---- Reading (names are case-insensitive) ----------------------------------
const VarInfo *variable_info(std::string_view name);
std::optional<VarValue> variable(std::string_view name);
// Typed reads: an unknown variable or another kind gives the fallback
// (var_real also reads a Short).
short var_short(std::string_view name, short fallback = 0);
double var_real(std::string_view name, double fallback = 0.0);
std::string var_string(std::string_view name, std::string_view fallback = {});
std::array<double, 3> var_point(std::string_view name);

// ---- Writing from inside the host --------------------------------------------
// Read-only variables may be written here.  The value's kind must be the
// variable's (a Short is taken for a Real, a Point2 for a Point3 with Z 0)
// and a range, when the variable has one, must hold; false otherwise.  Table
// references (TEXTSTYLE, CLAYER) are not checked here: the host that sets
// them knows the entry exists.  DBMOD is not touched.
bool set_var(std::string_view name, const VarValue &value);
bool set_var_short(std::string_view name, short value);
bool set_var_real(std::string_view name, double value);
bool set_var_string(std::string_view name, std::string_view value);
bool set_var_point(std::string_view name, const std::array<double, 3> &value);

// DBMOD's bits: 1 entities changed, 4 a drawing variable changed, 8 the
// window, 16 the view.  ads_setvar of a Drawing variable adds 4 itself.
void mark_database_modified(short bits);
void clear_database_modified();  // after OPEN, NEW and SAVE

// ---- Life cycle ------------------------------------------------------------
// A new drawing's values: Drawing and Session variables back to their
// defaults; Profile variables too when with_profile (a fresh host, tests).
void reset_variables(bool with_profile = false);

// Adds a variable to the table (another unit's own); false when the name is
// taken.  Its current value is its initial one.
bool define_variable(const VarInfo &info);

// Every variable, in name order.
void for_each_variable(const std::function<void(const VarInfo &, const VarValue &)> &fn);
// The variables a drawing saves (dxf_code != 0), in the order of the DXF
// header; the header names them "$" + info.name.
void for_each_saved_variable(const std::function<void(const VarInfo &, const VarValue &)> &fn);

}  // namespace cad

#endif
