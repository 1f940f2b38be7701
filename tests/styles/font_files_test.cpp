// Finding the font files of list entries on the support path, and the name
// a selected entry resolves to.
#include "styles/font_files.h"
#include "tests/styles/styles_fixture.h"

namespace {

class FontFilesTest : public StylesTest {};

TEST_F(FontFilesTest, FindsShapeTrueTypeAndPostScriptFonts)
{
    write(root_ / "fonts" / "helvetic.pfa", "%!PS");
    write(root_ / "fonts" / "ninechars.shx", "x");
    write(root_ / "fonts" / "plain.txt", "x");
    struct Case {
        const char *name;
        int flag, rc, kind;
    } cases[] = {
        {"romans", 0, RTNORM, shape_font},      // romans.SHX
        {"ROMANS", 0, RTNORM, shape_font},      // the search ignores case
        {"arial", 0, RTNORM, outline_font},     // arial.TTF
        {"cour", 0, RTNORM, outline_font},      // cour____.PFB
        {"helvetic", 0, RTNORM, outline_font},  // helvetic.PFA, eight characters, no fill
        {"nofont", 0, RTERROR, unknown_font},
        {"ninechars", 0, RTERROR, unknown_font},  // more than 8 characters: never looked up
        {"fonts/flat.shx", 1, RTNORM, shape_font},  // found as it stands
        {"arial.ttf", 1, RTNORM, outline_font},
        {"plain.txt", 1, RTERROR, unknown_font},  // found, but no font: plain.txt.SHX ... fail too
        {"romans.shx", 0, RTERROR, unknown_font},  // without flag 1 only romans.shx.SHX is tried
        {"", 0, RTERROR, unknown_font},
    };
    for (const Case &c : cases) {
        int kind = -1;
        EXPECT_EQ(find_font_file(c.name, &kind, c.flag), c.rc) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST_F(FontFilesTest, ASelectedEntryResolvesToTheStylesOwnFontOrItsFileName)
{
    use_font_list("***afonts\nV, VELOT.SHX\nN, NOARAB\n***lfonts\nF, flat\nA, arial\nN, nofont\n");
    struct Case {
        const char *what;
        int list;
        short selection;
        const char *style_font;
        int rc, kind;
        const char *resolved;
    } cases[] = {
        {"the style's font with its folder", latin_list, 0, "fonts/FLAT.SHX", RTNORM, shape_font,
         "fonts/FLAT.SHX"},
        {"the style's font not found: the entry", latin_list, 0, "other/flat.shx", RTNORM, shape_font, "flat"},
        {"another entry than the style's", latin_list, 1, "flat", RTNORM, outline_font, "arial"},
        {"not found: the name stays", latin_list, 2, "flat", RTERROR, unknown_font, "arial"},
        {"the Arabic list", arabic_list, 0, "", RTNORM, shape_font, "VELOT"},
        {"the Arabic list, not found", arabic_list, 1, "velot", RTERROR, unknown_font, "VELOT"},
    };
    resolved_main_font[0] = resolved_big_font[0] = '\0';
    for (const Case &c : cases) {
        bool latin = c.list == latin_list;
        (latin ? latin_selection : arabic_selection) = c.selection;
        std::snprintf(latin ? style_primary_font : style_big_font, ADS_MAX_PATH, "%s", c.style_font);
        int kind = -1;
        EXPECT_EQ(resolve_list_font(c.list, &kind), c.rc) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_STREQ(latin ? resolved_main_font : resolved_big_font, c.resolved) << c.what;
    }
    int kind = -1;
    EXPECT_EQ(resolve_list_font(7, &kind), RTNORM);  // no such list: nothing done
    EXPECT_EQ(kind, -1);
}

}  // namespace
