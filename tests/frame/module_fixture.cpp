// The module fixture: temporary product and current folders, loading and
// unloading the module, running lines over the host's command loop.
#include "tests/frame/module_fixture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "host/ads.h"
#include "platform/cad/arx/loader.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/session/session.h"
#include "platform/win/win_state.h"

namespace fs = std::filesystem;

namespace {
const char *const data_files[] = {"QALAMIX.ARX", "QALAMIX.DCL", "QXTBAR.MNU", "README.QLX",
                                  "QALAMIX.HLP", "qalamix.slb", "QXDICT.DBF", "QXDICT.CDX"};
}

void ModuleTest::SetUp()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have a '/' in their names: one folder each all the same.
    std::string name = std::string("qx_frame_") + std::to_string(::getpid()) + "_"
                       + info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / name;
    fs::remove_all(root_);
    product_ = root_ / "product";
    current_ = root_ / "current";
    module_ = product_ / "QALAMIX.ARX";
    fs::create_directories(product_);
    fs::create_directories(current_);
    saved_current_ = fs::current_path();
    fs::current_path(current_);

    win::reset();
    win::set_output([](std::string_view bytes) { cad::transcript().write(bytes); });
    cad::set_support_folders({});
    cad::set_product_folder(product_.string());
    cad::session::reset();
    cad::arx::clear_message_log();
}

void ModuleTest::TearDown()
{
    if (loaded_)
        unload();
    cad::arx::unload_all();
    win::set_output({});
    fs::current_path(saved_current_);
    std::error_code error;
    fs::remove_all(root_, error);
}

void ModuleTest::make_product_folder(const std::set<std::string> &leave_out,
                                     const std::map<std::string, std::string> &replace)
{
    for (const char *name : data_files) {
        if (leave_out.count(name))
            continue;
        auto found = replace.find(name);
        if (found != replace.end())
            std::ofstream(product_ / name, std::ios::binary) << found->second;
        else
            fs::copy_file(fs::path(QX_PRODUCT_DIR) / name, product_ / name,
                          fs::copy_options::overwrite_existing);
    }
}

std::string ModuleTest::run(const std::vector<std::string> &lines)
{
    std::vector<cad::InputEvent> events;
    for (const auto &line : lines)
        events.push_back(line.empty() ? cad::InputEvent::enter() : cad::InputEvent::line(line));
    return run_events(events);
}

std::string ModuleTest::run_events(const std::vector<cad::InputEvent> &events)
{
    auto source = std::make_unique<cad::QueueSource>(events);
    cad::set_input_source(std::move(source));
    cad::session::run_command_loop();
    return cad::transcript().take();
}

std::string ModuleTest::load()
{
    if (!fs::exists(module_))
        make_product_folder();
    cad::transcript().take();
    std::string error;
    bool ok = cad::arx::load_application(module_.string(), &error);
    EXPECT_TRUE(ok) << error;
    loaded_ = ok;
    record_queue();
    return run({});
}

std::string ModuleTest::unload()
{
    std::string error;
    bool ok = cad::arx::unload_application(module_.string(), &error);
    EXPECT_TRUE(ok) << error;
    loaded_ = false;
    record_queue();
    return run({});
}

void ModuleTest::record_queue()
{
    // Taken and queued again unchanged, so the host still evaluates them.
    queued_ = cad::lisp::take_queued_expressions();
    for (const auto &expression : queued_)
        ads_queueexpr(expression.c_str());
}

std::optional<short> short_variable(const char *name)
{
    resbuf value{};
    if (ads_getvar(name, &value) != RTNORM || value.restype != RTSHORT)
        return std::nullopt;
    return value.resval.rint;
}

std::size_t count_of(const std::string &text, const std::string &needle)
{
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}
