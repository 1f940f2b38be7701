// STYLE and font files: one that cannot be read as a font is refused with
// what is wrong with it, and the font is asked again.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "command_session.h"
#include "platform/cad/db/files.h"
#include "platform/cad/db/styles.h"
#include "platform/cad/shape/fonts.h"

namespace fs = std::filesystem;

TEST_F(CommandSession, StyleRefusesADamagedFontFile)
{
    fs::path dir = fs::temp_directory_path() / ("qx_style_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "broken.shx", std::ios::binary) << std::string("AutoCAD-86 shapes 1.0\r\n\x1a");
    cad::set_support_folders({dir.string()});
    std::string out = run({"STYLE", "S1", "broken", "txt,broken", "txt", "0", "1", "0", "N", "N", "N"});
    cad::set_support_folders({});
    cad::shape::forget_fonts();
    fs::remove_all(dir);
    std::string why = (dir / "broken.shx").string() + ": the file ends inside its header";
    // Refused as the main font and as the big font, then txt is taken.
    std::size_t first = out.find(why), second = first == std::string::npos ? first : out.find(why, first + 1);
    EXPECT_NE(second, std::string::npos) << out;
    std::optional<cad::TextStyle> s = cad::find_style("S1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->font, "txt");
    EXPECT_EQ(s->bigfont, "");
}
