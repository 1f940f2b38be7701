// QXDICT in the loaded module when the product's dictionary is missing or
// unreadable: the command goes on, finds nothing, and add_word touches no
// table.
#include <filesystem>
#include <fstream>

#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/win/code_page.h"
#include "tests/frame/module_fixture.h"

namespace {

class QxdictModuleTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        cad::set_support_folders({QX_FONTS_DIR});
    }

    // Script lines (UTF-8) at the command prompt; what the host showed, in UTF-8.
    std::string script(const std::vector<std::string> &lines)
    {
        std::vector<cad::InputEvent> events;
        for (const std::string &line : lines) {
            std::string error;
            for (cad::InputEvent &e : cad::parse_script_line(line, &error))
                events.push_back(std::move(e));
            EXPECT_EQ(error, "") << line;
        }
        return win::cp1256_to_utf8(run_events(events));
    }

    std::string translate_door()
    {
        return script({"STYLE", "ARAB", "txt,velot", "0", "1", "0", "N", "N", "TEXT", "2,2", "0.5", "0", "DOOR",
                       "QXDICT", "L", "", "::dialog type meaning باب", "::dialog click add_word",
                       "::dialog snapshot", "::dialog click accept"});
    }
};

TEST_F(QxdictModuleTest, WithoutTheDictionaryNothingIsFoundOrAdded)
{
    make_product_folder({"QXDICT.DBF", "QXDICT.CDX"});
    load();
    std::string shown = translate_door();
    EXPECT_NE(shown.find("\nQALAMIX: could not locate QXDICT.DBF"), std::string::npos) << shown;
    EXPECT_NE(shown.find("error errtile \"The dictionary is not open; nothing was added.\""), std::string::npos)
        << shown;
    EXPECT_FALSE(std::filesystem::exists(product_ / "QXDICT.DBF"));
    EXPECT_FALSE(std::filesystem::exists(current_ / "QXDICT.DBF"));
}

TEST_F(QxdictModuleTest, AnUnreadableDictionaryIsReportedWithTheKitsError)
{
    const std::string bad(200, 'x');
    make_product_folder({}, {{"QXDICT.DBF", bad}});
    load();
    std::string shown = translate_door();
    EXPECT_NE(shown.find("\nQALAMIX: could not open QXDICT.DBF, error #-200"), std::string::npos) << shown;
    EXPECT_NE(shown.find("The dictionary is not open; nothing was added."), std::string::npos) << shown;
    std::ifstream in(product_ / "QXDICT.DBF", std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, bad);
}

TEST_F(QxdictModuleTest, TheShippedDictionaryTranslates)
{
    load();
    std::string shown = script({"STYLE", "ARAB", "txt,velot", "0", "1", "0", "N", "N", "TEXT", "2,2", "0.5",
                                "0", "GROUND FLOOR PLAN", "QXDICT", "L", "", "::dialog click replace",
                                "(QX_CONV (cdr (assoc 1 (entget (entlast)))) 0)"});
    EXPECT_NE(shown.find("\"مسقط الطابق الأرضي\""), std::string::npos) << shown;
}

}  // namespace
