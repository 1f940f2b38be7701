// The editing commands' fixture: the host, the styles, the dialog file, the
// registered commands, and the helpers that make and read entities.
#include "tests/edit/edit_fixture.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "frame/command_table.h"
#include "frame/help.h"
#include "host/adsdlg.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"

namespace {

HKL layout_handle(uint32_t value) { return reinterpret_cast<HKL>(static_cast<uintptr_t>(value)); }

// Delivers the events and notes the active layout at every read.
class NotingSource : public cad::InputSource {
public:
    NotingSource(std::vector<cad::InputEvent> events, std::vector<EditTest::Read> *reads)
        : events_(std::move(events)), reads_(reads)
    {
    }
    std::optional<cad::InputEvent> next(cad::ReadMode mode, std::string *) override
    {
        reads_->push_back({mode, win::active_layout(win::main_thread_id())});
        if (next_ == events_.size())
            return std::nullopt;
        return events_[next_++];
    }
    bool used_up() const { return next_ == events_.size(); }

private:
    std::vector<cad::InputEvent> events_;
    std::size_t next_ = 0;
    std::vector<EditTest::Read> *reads_;
};

void make_style(const char *name, const char *fonts)
{
    ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts, RTSTR, "0", RTSTR, "1", RTSTR, "0",
                RTSTR, "N", RTSTR, "N", 0);
    if (std::string(fonts).find(',') == std::string::npos)
        ads_command(RTSTR, "N", 0);  // Vertical?
    ASSERT_EQ(cad::var_short("CMDACTIVE"), 0) << "STYLE " << name << " still asks";
}

void make(resbuf *list, ads_name made)
{
    ListOwner owner(list);
    ASSERT_TRUE(owner);
    ASSERT_EQ(ads_entmake(owner.get()), RTNORM);
    if (made) {
        ASSERT_EQ(ads_entlast(made), RTNORM);
    }
}

}  // namespace

void EditTest::SetUp()
{
    win::reset();
    cad::session::reset();
    cad::alloc_reset();
    win::set_output([](std::string_view bytes) { cad::transcript().write(bytes); });
    cad::set_support_folders({});
    cad::set_product_folder(QX_PRODUCT_DIR);
    latin_layout = layout_handle(win::us_english_layout);
    arabic_layout = layout_handle(win::arabic_101_layout);
    neutral_direction = 1;
    keyboard_switch_suppressed = false;
    void_return_pending = 1;
    help_context = 1;
    ASSERT_EQ(ads_load_dialog(QX_PRODUCT_DIR "/QALAMIX.DCL", &dcl_id), RTNORM);
    make_style("ARAB", "txt,velot");
    make_style("LATIN", "txt");
    cad::set_var_string("TEXTSTYLE", "ARAB");
    cad::set_var_short("CMDECHO", 0);
    // The application's names, run as the module runs them.
    cad::lisp::set_defining_application(1);
    define_commands();
    cad::lisp::set_defining_application(0);
    cad::lisp::set_application_invoker([](int, int) { return dispatch_command(); });
    cad::database().journal = [this](const cad::Change &change) {
        if (change.kind == cad::Change::Modified)
            ++modifications;
    };
    modifications = 0;
    cad::transcript().clear();
    outstanding_ = cad::alloc_outstanding();
}

void EditTest::TearDown()
{
    cad::reset_input();
    cad::database().journal = nullptr;
    ads_unload_dialog(dcl_id);
    win::set_output({});
    EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << "host memory left unreleased";
    if (!dialogs_without_.empty())
        std::filesystem::remove(dialogs_without_);
    dialogs_without_.clear();
}

void EditTest::feed(const std::vector<std::string> &script)
{
    std::vector<cad::InputEvent> events;
    for (const std::string &line : script) {
        std::string error;
        for (cad::InputEvent &event : cad::parse_script_line(line, &error))
            events.push_back(std::move(event));
        ASSERT_EQ(error, "") << line;
    }
    reads.clear();
    cad::set_input_source(std::make_unique<NotingSource>(std::move(events), &reads));
}

uint32_t EditTest::first_layout(cad::ReadMode mode) const
{
    for (const Read &read : reads)
        if (read.mode == mode)
            return read.layout;
    ADD_FAILURE() << "no read of that kind";
    return 0;
}

void EditTest::expect_input_used_up()
{
    EXPECT_FALSE(cad::input_failure().has_value())
        << (cad::input_failure() ? cad::input_failure()->text() : "");
    auto *source = dynamic_cast<NotingSource *>(cad::input_source());
    EXPECT_TRUE(source && source->used_up()) << "input left over";
}

std::string EditTest::shown() { return cad::cp1256_to_utf8(cad::transcript().take()); }

std::string EditTest::drawing(const std::string &utf8)
{
    std::string windows = cad::utf8_to_cp1256(utf8);
    std::vector<char> buffer(2 * windows.size() + 1);
    std::copy(windows.begin(), windows.end(), buffer.begin());
    to_drawing_text(buffer.data());
    return buffer.data();
}

std::string EditTest::windows_utf8(const std::string &drawing_text)
{
    std::vector<char> buffer(drawing_text.begin(), drawing_text.end());
    buffer.push_back('\0');
    keyboard_switch_suppressed = true;
    to_windows_text(buffer.data());
    keyboard_switch_suppressed = false;
    return cad::cp1256_to_utf8(buffer.data());
}

void EditTest::make_text(const std::string &text, const char *style, ads_name made)
{
    ads_point at = {1, 1, 0};
    make(ads_buildlist(RTDXF0, "TEXT", 10, at, 40, 0.5, 1, text.c_str(), 7, style, 0), made);
}

void EditTest::make_mtext(const std::vector<std::string> &chunks, const std::string &last,
                          const char *style, ads_name made)
{
    ads_point at = {1, 5, 0};
    ListOwner list(ads_buildlist(RTDXF0, "MTEXT", 10, at, 40, 0.5, 41, 8.0, 7, style, 0));
    ASSERT_TRUE(list);
    resbuf *tail = list.get();
    while (tail->rbnext)
        tail = tail->rbnext;
    for (const std::string &chunk : chunks) {
        tail->rbnext = ads_buildlist(3, chunk.c_str(), 0);
        tail = tail->rbnext;
    }
    tail->rbnext = ads_buildlist(1, last.c_str(), 0);
    make(list.release(), made);
}

void EditTest::make_attdef(const TestAttribute &a, const char *style, ads_name made)
{
    ads_point at = {1, 3, 0};
    make(ads_buildlist(RTDXF0, "ATTDEF", 10, at, 40, 0.5, 1, a.value.c_str(), 3, a.prompt.c_str(),
                       2, a.tag.c_str(), 70, a.flags, 7, style, 0),
         made);
}

void EditTest::make_block(const std::string &name, const std::vector<TestAttribute> &attributes)
{
    ads_point base = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "BLOCK", 2, name.c_str(), 70, 2, 10, base, 0), nullptr);
    for (const TestAttribute &a : attributes)
        make_attdef(a, "ARAB", nullptr);
    make(ads_buildlist(RTDXF0, "ENDBLK", 0), nullptr);
}

void EditTest::make_insert(const std::string &name, const std::vector<std::string> &values,
                           ads_name made)
{
    ads_point at = {10, 10, 0};
    make(ads_buildlist(RTDXF0, "INSERT", 66, 1, 2, name.c_str(), 10, at, 0), nullptr);
    int i = 0;
    for (const std::string &value : values) {
        std::string tag = "TAG" + std::to_string(++i);
        make(ads_buildlist(RTDXF0, "ATTRIB", 10, at, 40, 0.5, 1, value.c_str(), 2, tag.c_str(), 70,
                           0, 7, "ARAB", 0),
             nullptr);
    }
    make(ads_buildlist(RTDXF0, "SEQEND", 0), made);
}

void EditTest::make_numbered_block(const std::string &name, int n, ads_name insert)
{
    std::vector<TestAttribute> attributes;
    std::vector<std::string> values;
    for (int i = 1; i <= n; ++i) {
        std::string k = std::to_string(i);
        attributes.push_back({"TAG" + k, "Prompt " + k, "d" + k});
        values.push_back("v" + k);
    }
    make_block(name, attributes);
    make_insert(name, values, insert);
}

std::string EditTest::pick(const ads_name entity)
{
    return "::pick-handle " + cad::handle_text(cad::database().find(entity)->handle);
}

std::string EditTest::stored(const ads_name entity, int code)
{
    const cad::Group *g = cad::find_group(cad::database().find(entity)->groups, code);
    return g ? g->text : std::string();
}

std::vector<std::string> EditTest::attribute_values(const ads_name insert)
{
    std::vector<std::string> values;
    cad::Database &db = cad::database();
    for (cad::Entity *e = db.next(db.find(insert)); e && e->type == "ATTRIB"; e = db.next(e))
        values.push_back(cad::find_group(e->groups, 1)->text);
    return values;
}

std::string EditTest::eval(const std::string &expression, const std::vector<std::string> &then)
{
    std::vector<std::string> script = {expression};
    script.insert(script.end(), then.begin(), then.end());
    feed(script);
    cad::session::run_command_loop();
    std::string out = shown();
    std::string echo = "Command: " + cad::cp1256_to_utf8(cad::utf8_to_cp1256(expression)) + "\n";
    auto at = out.find(echo);
    if (at != std::string::npos)
        out = out.substr(at + echo.size());
    // The command prompt after it (it may name the keyboard layout).
    auto end = out.rfind('\n');
    return end == std::string::npos ? out : out.substr(0, end);
}

bool EditTest::sweep_allocations(const std::function<void()> &prepare,
                                 const std::function<void()> &run,
                                 const std::function<void()> &first,
                                 const std::function<void()> &check)
{
    prepare();
    cad::alloc_reset();
    run();
    const long attempts = cad::alloc_attempts();
    EXPECT_GT(attempts, 0);
    first();
    bool alerted = false;
    for (long n = 1; n <= attempts; ++n) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        prepare();
        cad::alloc_fail_nth(n);
        run();
        cad::alloc_reset();
        alerted = alerted ||
                  contains(cad::transcript().text(), "[alert] QALAMIX: Cannot allocate memory.");
        check();
    }
    return alerted;
}

void EditTest::lisp_string(const std::string &name, const std::string &bytes)
{
    std::string literal = "\"";
    for (char c : bytes) {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    ASSERT_TRUE(cad::lisp::set_variable(name, literal + "\""));
}

void EditTest::load_dialogs_without(const std::string &dialog)
{
    std::ifstream in(QX_PRODUCT_DIR "/QALAMIX.DCL");
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    // Renamed, the dialog is not found under its name.
    const std::string definition = "\n" + dialog + " : dialog";
    std::size_t at = text.find(definition);
    ASSERT_NE(at, std::string::npos) << dialog;
    text.insert(at + 1 + dialog.size(), "_gone");
    dialogs_without_ = std::filesystem::temp_directory_path() /
                       ("qx_edit_without_" + dialog + "_" + std::to_string(::getpid()) + ".dcl");
    std::ofstream(dialogs_without_) << text;
    ads_unload_dialog(dcl_id);
    ASSERT_EQ(ads_load_dialog(dialogs_without_.c_str(), &dcl_id), RTNORM);
}
