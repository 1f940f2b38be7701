// MTEXT: a multiline text in a box given by two corners.  The options at
// the second corner change the height, the attachment, the rotation, the
// style or give the width directly; then the multiline editor (its dialog
// form after (initdia)) reads the contents from the user.  Nothing typed
// makes nothing.
#include <cmath>
#include <optional>

#include "host/owners.h"
#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/drafting.h"
#include "platform/cad/cmd/multiline_editor.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

const std::vector<std::string> attachments = {"TL", "TC", "TR", "ML", "MC",
                                              "MR", "BL", "BC", "BR"};

double fixed_height(const std::string &style)
{
    Table *t = database().find_table("STYLE");
    const TableRecord *r = t ? t->find(style) : nullptr;
    const Group *g = r ? find_group(r->groups, 40) : nullptr;
    return g ? g->real[0] : 0.0;
}

Task mtext_command(Context &ctx)
{
    // (initdia) applies to the command that follows it, this one.
    bool dialog = take_dialog_request();
    std::string style = var_string("TEXTSTYLE", "STANDARD");
    double height = fixed_height(style) > 0 ? fixed_height(style) : var_real("TEXTSIZE", 0.2);
    double rotation = 0;
    int attachment = 1;
    say("\nCurrent text style:  " + style + ".  Text height:  " + distance_text(height));

    Point3 first{};
    for (;;) {
        Answer a = co_await ctx.ask("\nSpecify first corner: ");
        if (auto p = point_of(a)) {
            first = *p;
            break;
        }
        say("\nInvalid point.");
    }
    const std::vector<std::string> options = {"Height", "Justify", "Rotation", "Style", "Width"};
    double width = 0;
    for (;;) {
        Answer a = co_await ctx.ask("\nSpecify opposite corner or [Height/Justify/Rotation/Style/Width]: ");
        if (auto p = point_of(a)) {
            // The box's width along the text's direction.
            double dx = (*p)[0] - first[0], dy = (*p)[1] - first[1];
            width = std::fabs(dx * std::cos(rotation) + dy * std::sin(rotation));
            break;
        }
        std::optional<std::string> k = keyword_of(a, options);
        if (!k) {
            say("\nPoint or option keyword required.");
            continue;
        }
        if (*k == "Height") {
            const std::string prompt = "\nSpecify height <" + distance_text(height) + ">: ";
            Answer h = co_await ctx.ask(prompt);
            if (blank(h))
                continue;
            std::optional<double> d = distance_of(h, &first);
            if (d && *d > 0) {
                height = *d;
                set_var_real("TEXTSIZE", height);
            } else {
                say("\nValue must be positive and nonzero.");
            }
        } else if (*k == "Justify") {
            const std::string prompt = "\nEnter justification [TL/TC/TR/ML/MC/MR/BL/BC/BR] <" +
                                       attachments[attachment - 1] + ">: ";
            Answer j = co_await ctx.ask(prompt);
            if (blank(j))
                continue;
            if (auto jk = keyword_of(j, attachments)) {
                for (std::size_t i = 0; i < attachments.size(); ++i)
                    if (attachments[i] == *jk)
                        attachment = static_cast<int>(i) + 1;
            } else {
                say("\nInvalid option keyword.");
            }
        } else if (*k == "Rotation") {
            const std::string prompt = "\nSpecify rotation angle <" + angle_text(rotation) + ">: ";
            Answer r = co_await ctx.ask(prompt);
            if (blank(r))
                continue;
            if (auto ang = angle_of(r, &first))
                rotation = *ang;
            else
                say("\nRequires numeric angle or second point.");
        } else if (*k == "Style") {
            const std::string prompt = "\nEnter style name (or '?') <" + style + ">: ";
            Answer s = co_await ctx.ask(prompt);
            if (blank(s))
                continue;
            std::string name = text_of(s);
            Table *t = database().find_table("STYLE");
            if (name == "?") {
                if (t)
                    for (const TableRecord &r : t->records())
                        say("\n  " + r.name);
            } else if (t && t->find(name)) {
                style = t->find(name)->name;
                if (fixed_height(style) > 0)
                    height = fixed_height(style);
            } else {
                say("\nCannot find text style \"" + name + "\".");
            }
        } else {  // Width
            Answer w = co_await ctx.ask("\nSpecify width: ");
            std::optional<double> d = distance_of(w, &first);
            if (d && *d >= 0) {
                width = *d;
                break;
            }
            say("\nRequires numeric distance or second point.");
        }
    }

    std::string contents;
    bool edited = false;
    Task editor = edit_multiline(ctx, dialog, {}, &contents, &edited);
    Call editor_call{editor};
    co_await editor_call;
    if (!edited)
        co_return RTNORM;

    ads_point at = {first[0], first[1], first[2]};
    ads_point direction = {std::cos(rotation), std::sin(rotation), 0};
    ListOwner list(ads_buildlist(RTDXF0, "MTEXT", 10, at, 40, height, 41, width, 71, attachment,
                                 72, 1, 1, contents.c_str(), 7, style.c_str(), 11, direction, 0));
    if (!append_current_properties(list.get()) || ads_entmake(list.get()) != RTNORM)
        say("\nCannot make the multiline text.");
    co_return RTNORM;
}

}  // namespace

void register_mtext_command() { register_builtin({"MTEXT", mtext_command, true}); }

}  // namespace cad::cmd
