// LINE: a chain of line segments.  "From point: " (Enter continues from the
// end of the last line drawn), then "To point: " until Enter; Undo takes
// back the last segment, Close joins the end to the start once there are
// two segments or more.
#include <vector>

#include "host/owners.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"

namespace cad::cmd {
namespace {

// The end point of the drawing's last entity when it is a LINE.
std::optional<Point3> last_line_end()
{
    Entity *e = database().last();
    const Group *end = e && e->type == "LINE" ? find_group(e->groups, 11) : nullptr;
    if (!end)
        return std::nullopt;
    return Point3{end->real[0], end->real[1], end->real[2]};
}

// Makes one segment; its entity id, or 0 when the host refused it.
EntityId make_line(const Point3 &from, const Point3 &to)
{
    Entity *e = make_entity("LINE", {Group::pt(10, from[0], from[1], from[2]), Group::pt(11, to[0], to[1], to[2])});
    return e ? e->id : 0;
}

Task line_command(Context &ctx)
{
    std::vector<Point3> points;
    while (points.empty()) {
        Answer a = co_await ctx.ask("\nFrom point: ");
        if (blank(a)) {
            if (auto end = last_line_end())
                points.push_back(*end);
            else
                say("\nNo line or arc to continue.");
            continue;
        }
        if (auto p = point_of(a))
            points.push_back(*p);
        else
            say("\nInvalid point.");
    }
    const std::vector<std::string> options = {"Close", "Undo"};
    std::vector<EntityId> segments;
    for (;;) {
        Answer a = co_await ctx.ask("\nTo point: ");
        if (blank(a))
            break;
        if (auto k = keyword_of(a, options)) {
            if (*k == "Undo") {
                if (segments.empty()) {
                    say("\nAll segments already undone.");
                    continue;
                }
                if (Entity *e = database().find(segments.back())) {
                    ads_name name;
                    database().name_of(*e, name);
                    ads_entdel(name);
                }
                segments.pop_back();
                points.pop_back();
                set_last_point(points.back());
                continue;
            }
            if (segments.size() < 2) {
                say("\nInvalid point.");
                continue;
            }
            make_line(points.back(), points.front());
            break;
        }
        std::optional<Point3> p = point_of(a);
        if (!p) {
            say("\nInvalid point.");
            continue;
        }
        if (EntityId id = make_line(points.back(), *p)) {
            segments.push_back(id);
            points.push_back(*p);
        }
    }
    co_return RTNORM;
}

}  // namespace

void register_line_command() { register_builtin({"LINE", line_command}); }

}  // namespace cad::cmd
