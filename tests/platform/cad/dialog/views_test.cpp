// The views of a dialog: the snapshot in the transcript, the form a person
// at the terminal acts on, and the SVG picture.
#include <fcntl.h>

#include <cstdio>
#include <memory>

#include "platform/cad/slide/slide_writer.h"
#include "tests/platform/cad/dialog/dialog_fixture.h"

namespace cad::dialog::testing {
namespace {

TEST_F(DialogTest, SnapshotListsEveryKeyedTile)
{
    ads_hdlg h = open("inner");
    ads_set_tile(h, "msg", "say \"hi\"\n");
    script("::dialog snapshot\n::dialog click accept\n");
    run(h);
    EXPECT_EQ(transcript().text(),
              "\n[dialog inner \"Inner\"]"
              "\nmsg text \"say \\\"hi\\\"\\n\" enabled"
              "\naccept button \"\" enabled"
              "\n[end dialog inner]");
}

TEST_F(DialogTest, SnapshotShowsListsImagesAndModes)
{
    ads_hdlg h = open();
    ads_start_image(h, "logo");
    ads_fill_image(0, 0, 120, 96, BGLCOLOR);
    ads_vector_image(0, 0, 5, 5, 1);
    ads_end_image();
    ads_set_tile(h, "kinds", "0 2");
    ads_mode_tile(h, "size", MODE_DISABLE);
    std::string s = snapshot(*static_cast<Dialog *>(h));
    const char *expected[] = {
        "\n[dialog all_tiles \"All Tiles\"]\nname edit_box \"\" enabled focus\n",
        "\nkinds list_box \"0 2\" enabled\n  row 0 \"alpha\"\n  row 1 \"beta\"\n  row 2 \"gamma\"\n",
        "\npopup popup_list \"0\" enabled\n  row 0 \"p0\"\n",  // a popup list shows its first row
        "\nbold toggle \"0\" enabled\n",
        "\nalign boxed_radio_row \"left\" enabled\nleft radio_button \"1\" enabled\n"
        "right radio_button \"0\" enabled\n",
        "\nsize slider \"\" disabled\n",
        "\nlogo image \"\" enabled image 120x96: 1 fill, 1 vector\n",
        "\npick image_button \"\" enabled image 32x32: 0 fills, 0 vectors\n",
        "\nstatus text \"Ready\" enabled\n",
        "\naccept button \"\" enabled\ncancel button \"\" enabled\nerror errtile \"\" enabled"
        "\n[end dialog all_tiles]",
    };
    for (const char *part : expected)
        EXPECT_NE(s.find(part), std::string::npos) << part << "\nin\n" << s;
}

class PipedTerminalTest : public DialogTest {
protected:
    // A person typing these lines at the terminal (a pipe, not a tty).
    void type(const std::string &lines)
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(fds[1]);
        in_ = fds[0];
        out_ = ::open("/dev/null", O_WRONLY);
        set_input_source(std::make_unique<TerminalSource>(in_, out_));
    }
    void TearDown() override
    {
        reset_input();
        if (in_ >= 0)
            ::close(in_);
        if (out_ >= 0)
            ::close(out_);
        DialogTest::TearDown();
    }
    int in_ = -1, out_ = -1;
};

const std::string actions_line =
    "\nActions: type KEY VALUE, enter KEY VALUE, click KEY, select KEY N...,"
    "\ndouble-click KEY N, cancel; form shows the form again, help the actions.";

TEST_F(PipedTerminalTest, APersonSeesTheFormAndActsOnIt)
{
    type("help\n?\nclick accept\n");
    ads_hdlg h = open("inner");
    ads_mode_tile(h, "accept", MODE_SETFOCUS);
    EXPECT_EQ(run(h), DLGOK);
    const std::string form = "\n== Inner (inner) =="
                             "\n  msg           text          = \"Inner dialog\""
                             "\n  accept        button        \"OK\"  <focus>" +
                             actions_line;
    EXPECT_EQ(transcript().text(), form + "\nDialog: help\n" + std::string(dialog_actions_help()) +
                                       "\nDialog: form" + form + "\nDialog: click accept");
}

TEST_F(DialogTest, AScriptsFormIsTheFormAPersonSees)
{
    ads_hdlg h = open("inner");
    ads_mode_tile(h, "accept", MODE_SETFOCUS);
    script("::dialog form\n::dialog click accept\n");
    EXPECT_EQ(run(h), DLGOK);
    EXPECT_EQ(transcript().text(),
              "\n== Inner (inner) =="
              "\n  msg           text          = \"Inner dialog\""
              "\n  accept        button        \"OK\"  <focus>" +
                  actions_line);
}

TEST_F(PipedTerminalTest, APersonIsToldWhatCannotBeDoneAndActsAgain)
{
    type("click nothing\n::pick 1,2\nclick accept\n");
    ads_hdlg h = open("inner");
    EXPECT_EQ(run(h), DLGOK);
    EXPECT_FALSE(input_failure());
    // The message stays in view: the prompt follows it, not the form.
    EXPECT_EQ(transcript().text(),
              "\n== Inner (inner) =="
              "\n  msg           text          = \"Inner dialog\""
              "\n  accept        button        \"OK\"" +
                  actions_line +
                  "\nDialog: click nothing\ndialog inner has no tile \"nothing\""
                  "\nDialog: \ndialog inner is open; pick 1,2 is no dialog action"
                  "\nDialog: click accept");
}

TEST_F(PipedTerminalTest, TheFormShowsEveryKindOfTileAndNestedDialogs)
{
    on_call = [](ads_callback_packet *) {
        ads_hdlg inner = nullptr;
        ads_new_dialog("inner", loaded_id, NULLCB, &inner);
        ads_start_dialog(inner, nullptr);
    };
    type("type name Zed\nselect kinds 1\nclick bold\nclick press\nclick accept\ncancel\n");
    ads_hdlg h = open();
    ads_action_tile(h, "press", record);
    ads_set_tile(h, "error", "Name is wrong");
    ads_mode_tile(h, "size", MODE_DISABLE);
    EXPECT_EQ(run(h), DLGCANCEL);
    const std::string &t = transcript().text();
    const char *expected[] = {
        "\n== All Tiles (all_tiles) ==\n  name          edit box      \"Name:\" = \"\"  <focus>\n",
        "\n  kinds         list box      \"Kinds\" = \"\"\n        0  alpha\n        1  beta\n",
        "\n  popup         popup list    \"Popup:\" = \"0\"\n      * 0  p0\n",
        "\n  bold          toggle        \"Bold\" [ ]\n",
        "\n  -             boxed radio row \"Alignment\"",  // never: the cluster has a key
        "\n  align         boxed radio row \"Alignment\" = \"left\"\n"
        "  left          radio button  \"Left\" (o)\n  right         radio button  \"Right\" ( )\n",
        "\n  size          slider        = \"\"  (disabled)\n",
        "\n  logo          image         image 120x96: 0 fills, 0 vectors\n",
        "\n  -- Group --\n  press         button        \"Press\"\n  status        text          = \"Ready\"\n",
        "\n  -             text part     = \"Part A\"\n",
        "\n  error         errtile       = \"Name is wrong\"",
        // After an action: the tiles it changed, and the error tile.
        "\nDialog: type name Zed"
        "\n  name          edit box      \"Name:\" = \"Zed\""
        "\n  long          edit box      \"Long:\" = \"\"  <focus>"
        "\n  error         errtile       = \"Name is wrong\"\nDialog: ",
        // Of a list, the rows that changed.
        "\nDialog: select kinds 1\n  long          edit box      \"Long:\" = \"\"\n"
        "  kinds         list box      \"Kinds\" = \"1\"  <focus>\n"
        "      * 1  beta\n  error         errtile       = \"Name is wrong\"\n"
        "Dialog: ",
        "\n  bold          toggle        \"Bold\" [x]  <focus>\n",
        "\nDialog: click press\n== Inner (inner) ==",
        // Back from the inner dialog: the whole form again.
        "\nDialog: click accept\n== All Tiles",
        "\nDialog: cancel",
    };
    for (const char *part : expected) {
        bool absent = std::string_view(part) == "\n  -             boxed radio row \"Alignment\"";
        EXPECT_EQ(t.find(part) == std::string::npos, absent) << part << "\nin\n" << t;
    }
}

TEST_F(DialogTest, TheFormSpacesListRowsOutToTheirTabStops)
{
    ads_hdlg h = open();
    ASSERT_EQ(ads_start_list(h, "single", LIST_NEW, 0), RTNORM);  // tabs = "6"
    for (int i = 0; i < 10; ++i)
        ads_add_list("r");
    ads_add_list("ab\tc");       // to the stop at 6
    ads_add_list("abcdefg\tx");  // past the last stop: the next multiple of 8
    ads_end_list();
    const std::string form = terminal_form(dialog(h));
    const char *expected[] = {
        "\n         0  r\n",  // numbers right-aligned to the widest
        "\n        10  ab    c\n",
        "\n        11  abcdefg x\n",
    };
    for (const char *part : expected)
        EXPECT_NE(form.find(part), std::string::npos) << part << "\nin\n" << form;
}

// The texts of an SVG file as an independent XML parser reads them, one a
// line; "PARSE ERROR" when it is no well-formed XML.
std::string svg_texts(const std::string &path)
{
    std::string command =
        "/usr/bin/python3 -c \"import sys, xml.dom.minidom as m\n"
        "try:\n d = m.parse(sys.argv[1])\n"
        "except Exception as e:\n print('PARSE ERROR', e); sys.exit(0)\n"
        "print(d.documentElement.tagName)\n"
        "for g in d.getElementsByTagName('g'):\n"
        "  k = g.getAttribute('data-key')\n"
        "  if k: print('key', k)\n"
        "for t in d.getElementsByTagName('text'):\n"
        "  print(''.join(n.data for n in t.childNodes))\n\" " + path;
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return "no python";
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        out.append(buf, n);
    return out;
}

// A mnemonic's "&" is not shown; "&&" shows one "&".
TEST_F(DialogTest, MnemonicsAreNotShown)
{
    int id = dcl::load_dialog_text_file(
        "m : dialog { label = \"&Marks\"; : toggle { key = \"t\"; label = \"&Bold && wide\"; } ok_only; }", "m.dcl");
    ASSERT_GT(id, 0);
    ads_hdlg h = nullptr;
    ASSERT_EQ(ads_new_dialog("m", id, NULLCB, &h), RTNORM);
    const Dialog &d = *static_cast<Dialog *>(h);
    std::string form = terminal_form(d), picture = render_svg(d);
    EXPECT_NE(form.find("Marks (m)"), std::string::npos) << form;
    EXPECT_NE(form.find("\"Bold & wide\""), std::string::npos) << form;
    EXPECT_EQ(form.find("&B"), std::string::npos) << form;
    EXPECT_NE(picture.find(">Bold &amp; wide</text>"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("&amp;Marks"), std::string::npos);
    ads_done_dialog(h, 0);
}

TEST_F(DialogTest, TheSvgPictureHoldsEveryTileAndParses)
{
    slide::Slide s;
    s.high_x = 10;
    s.high_y = 10;
    s.elements = {{slide::Element::Vector, 1, {{0, 0}, {10, 10}}},
                  {slide::Element::Fill, 3, {{1, 1}, {5, 1}, {3, 5}}}};
    std::ofstream(dir_ / "lib.slb", std::ios::binary) << slide::write_library({{"logo", s}}).bytes;
    ads_hdlg h = open();
    ads_start_image(h, "logo");
    ads_fill_image(0, 0, 120, 96, BGLCOLOR);
    ads_slide_image(0, 0, 120, 96, "lib(logo)");
    ads_end_image();
    ads_set_tile(h, "name", "a<b&\"c\"");
    ads_set_tile(h, "error", "\xD3\xE1\x07");  // Arabic in code page 1256, and a bell
    ads_set_tile(h, "popup", "2");
    ads_mode_tile(h, "press", MODE_DISABLE);
    const std::string picture = render_svg(*static_cast<Dialog *>(h));
    EXPECT_EQ(render_svg(*static_cast<Dialog *>(h)), picture);
    script("::dialog render out.svg\n::dialog cancel\n");
    run(h);
    ASSERT_EQ(failure(), "");
    std::ifstream in(dir_ / "out.svg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), picture);
    EXPECT_NE(picture.find("<polygon points="), std::string::npos);
    EXPECT_NE(picture.find("<line x1="), std::string::npos);
    // The second row's column begins at the tab stop, 6 characters in.
    const std::string two = ">two</text>", column = ">column</text>";
    auto two_at = picture.find(two), column_at = picture.find(column);
    ASSERT_NE(column_at, std::string::npos);
    auto x_of = [&](std::size_t at) {
        std::size_t x = picture.rfind("<text x=\"", at) + 9;
        return std::stoi(picture.substr(x));
    };
    EXPECT_EQ(x_of(column_at) - x_of(two_at), 6 * cell_width);

    std::string texts = svg_texts((dir_ / "out.svg").string());
    EXPECT_EQ(texts.rfind("svg\n", 0), 0u) << texts;
    const char *expected[] = {
        "All Tiles", "Name:", "a<b&\"c\"", "Long:", "Kinds", "alpha", "beta", "gamma", "one",
        "two", "column", "Popup:", "p2", "Bold", "Alignment", "Left", "Right", "Group", "Press", "Ready",
        "Part A", "Part B", "Para", "OK", "Cancel", "\xD8\xB3\xD9\x84 ",
    };
    for (const char *text : expected)
        EXPECT_NE(texts.find(std::string("\n") + text + "\n"), std::string::npos) << text << "\n" << texts;
    for (const char *key : {"name", "long", "kinds", "single", "popup", "bold", "align", "left",
                            "right", "size", "logo", "pick", "press", "status", "accept",
                            "cancel", "error"})
        EXPECT_NE(texts.find(std::string("\nkey ") + key + "\n"), std::string::npos) << key;
}

TEST_F(DialogTest, ARenderThatCannotBeWrittenIsAnInputFailure)
{
    script("::dialog render no/such/folder/x.svg\n");
    run(open("inner"), RTCAN);
    EXPECT_EQ(failure(), "t.scr:1: cannot write the picture of dialog inner to no/such/folder/x.svg");
}

}  // namespace
}  // namespace cad::dialog::testing
