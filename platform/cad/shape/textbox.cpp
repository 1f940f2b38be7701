// ads_textbox: the box of a text definition list, measured with the real
// strokes of its style's fonts.  The list gives the text (1) and what it
// leaves out comes from the style (7, else TEXTSTYLE): the height (40, else
// the style's fixed height, else TEXTSIZE), the width factor (41), the
// obliquing angle (51) and the generation flags (71).  The box is in the
// text's own frame relative to its start point, before rotation and
// whatever its justification, mirrored as the text is.
#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/entity_lists.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/shape/text_geometry.h"
#include "platform/cad/vars/variables.h"

extern "C" int ads_textbox(const struct resbuf *args, ads_point pt1, ads_point pt2)
{
    using namespace cad;
    if (!args || !pt1 || !pt2)
        return RTERROR;
    ParsedList list = parse_list(database(), args, "TEXT");
    const Group *text = find_group(list.groups, 1);
    if (!text || list.bad_field)
        return RTERROR;
    std::string style_name = find_group(list.groups, 7) ? find_group(list.groups, 7)->text
                                                        : var_string("TEXTSTYLE", "STANDARD");
    std::optional<TextStyle> style = find_style(style_name);
    if (!style)
        return RTERROR;
    std::vector<Group> g = {Group::str(1, text->text), Group::str(7, style->name)};
    const Group *x;
    g.push_back(Group::num(40, (x = find_group(list.groups, 40)) ? x->real[0]
                               : style->fixed_height > 0 ? style->fixed_height
                                                         : var_real("TEXTSIZE", 0.2)));
    g.push_back(Group::num(41, (x = find_group(list.groups, 41)) ? x->real[0] : style->width_factor));
    g.push_back(Group::num(51, (x = find_group(list.groups, 51)) ? x->real[0] : style->oblique));
    g.push_back(Group::whole(71, (x = find_group(list.groups, 71)) ? x->integer : style->generation));
    std::optional<shape::PlacedText> placed = shape::place_text("TEXT", g, false);
    const shape::Bounds &b = placed->local_box;
    pt1[0] = b.x1;
    pt1[1] = b.y1;
    pt1[2] = 0;
    pt2[0] = b.x2;
    pt2[1] = b.y2;
    pt2[2] = 0;
    return RTNORM;
}
