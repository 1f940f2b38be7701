// A fresh host for the editing commands: a new drawing with an
// Arabic-capable style (ARAB: txt with the big font VELOT) and a Latin-only
// one (LATIN), the product's dialog file loaded as the module loads it, the
// application's commands and functions registered with the host's AutoLISP
// and run through the dispatcher, and input given in the script syntax.
// Every keyboard layout a dialog is opened with is noted.
#ifndef QX_TESTS_EDIT_EDIT_FIXTURE_H
#define QX_TESTS_EDIT_EDIT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/ads.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"

// An attribute of a block made for a test: tag, prompt, value (drawing
// text) and flags (2: constant).
struct TestAttribute {
    std::string tag, prompt, value;
    int flags = 0;
};

class EditTest : public ::testing::Test {
public:
    struct Read {
        cad::ReadMode mode;
        uint32_t layout;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // The input, one script line an entry ("::dialog click accept", ...).
    void feed(const std::vector<std::string> &script);
    // The input must have been used up exactly.
    void expect_input_used_up();
    // What the host showed since the last call, in UTF-8.
    static std::string shown();
    // The layout active at every read of the user's input, in order, with
    // what was read: a dialog's action or a line (the host's editors).
    std::vector<Read> reads;
    // The layout at the first read of the given kind.
    uint32_t first_layout(cad::ReadMode mode) const;

    // Windows text (UTF-8 given) as the engine stores it, and back.
    static std::string drawing(const std::string &utf8);
    static std::string windows_utf8(const std::string &drawing_text);

    // Entities made with entmake; each gives the new entity's name.
    static void make_text(const std::string &text, const char *style, ads_name made);
    static void make_mtext(const std::vector<std::string> &chunks, const std::string &last,
                           const char *style, ads_name made);
    static void make_attdef(const TestAttribute &a, const char *style, ads_name made);
    static void make_block(const std::string &name, const std::vector<TestAttribute> &attributes);
    static void make_insert(const std::string &name, const std::vector<std::string> &values,
                            ads_name made);
    // A block of n attributes ("TAG1" with prompt "Prompt 1" and value "v1",
    // ...) and an INSERT of it.
    static void make_numbered_block(const std::string &name, int n, ads_name insert);

    // "::pick-handle H" for the entity.
    static std::string pick(const ads_name entity);
    // The whole string of a group as the drawing holds it.
    static std::string stored(const ads_name entity, int code);
    // The values of the INSERT's attributes, in order.
    static std::vector<std::string> attribute_values(const ads_name insert);
    // The changes made to entities since SetUp.
    int modifications = 0;

    // An AutoLISP expression evaluated at the command prompt; the text it
    // printed after its echo.
    std::string eval(const std::string &expression, const std::vector<std::string> &then = {});

    // Every failed host allocation of a session, in turn: `prepare` makes
    // the session's entities and input, `run` runs the command.  Once as it
    // is, then `first` looks at what it left; then again in a fresh fixture
    // for each host allocation `run` made, with that one failing, and
    // `check` looks at what was left (the fixture checks that nothing stays
    // allocated).  True when some failing run showed the memory alert.
    bool sweep_allocations(const std::function<void()> &prepare, const std::function<void()> &run,
                           const std::function<void()> &first, const std::function<void()> &check);

    // Sets an AutoLISP variable to a string of any bytes.
    static void lisp_string(const std::string &name, const std::string &bytes);

    // Loads the product's dialog file, less the named dialog, in place of
    // the whole one: that dialog cannot be started.
    void load_dialogs_without(const std::string &dialog);

    long outstanding_ = 0;
    std::filesystem::path dialogs_without_;
};

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

#endif
