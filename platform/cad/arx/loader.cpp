// The module loader and the ARX process services the host exports.
#include "platform/cad/arx/loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/arx.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/lisp/lisp.h"

namespace cad::arx {
namespace {

using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void *);
using VersionFn = int (*)();

struct Module {
    int id = 0;
    std::string path;
    void *handle = nullptr;
    EntryPoint entry = nullptr;
    bool unlocked = false;
    int running = 0;  // messages being handled: its code is on the stack
};

std::vector<std::unique_ptr<Module>> modules;
int next_id = 1;
std::vector<std::string> log;
// Modules that an unload could not take out of memory: loading one again
// would hand back its old state, so the host refuses until it restarts.
std::vector<std::string> still_mapped;

std::string file_name(const std::string &path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char *message_name(AcRx::AppMsgCode msg)
{
    switch (msg) {
    case AcRx::kInitAppMsg: return "init";
    case AcRx::kUnloadAppMsg: return "unload-app";
    case AcRx::kLoadDwgMsg: return "load-dwg";
    case AcRx::kUnloadDwgMsg: return "unload-dwg";
    case AcRx::kInvkSubrMsg: return "invoke";
    default: return "other";
    }
}

int send(Module &m, AcRx::AppMsgCode msg)
{
    log.push_back(file_name(m.path) + " " + message_name(msg));
    // Restored however the message ends: an AutoLISP error raised by a
    // host function the module called unwinds through it.
    struct Running {
        Module &m;
        int previous = lisp::defining_application();
        explicit Running(Module &mod) : m(mod)
        {
            ++m.running;
            lisp::set_defining_application(m.id);
        }
        ~Running()
        {
            lisp::set_defining_application(previous);
            --m.running;
        }
    } running(m);
    return m.entry(msg, &m);
}

Module *find_module(int id)
{
    for (auto &m : modules)
        if (m->id == id)
            return m.get();
    return nullptr;
}

void install_invoker()
{
    lisp::set_application_invoker([](int app, int /*funcode*/) {
        Module *m = find_module(app);
        return m ? send(*m, AcRx::kInvkSubrMsg) : static_cast<int>(AcRx::kRetError);
    });
}

// Closes the module; false when the dynamic loader keeps it in memory all
// the same (a module marked NODELETE, or one with STB_GNU_UNIQUE symbols,
// which the C library never unmaps), so that its state would outlive it.
bool close_module(Module &m)
{
    lisp::remove_application(m.id);
    if (!m.handle)
        return true;
    dlclose(m.handle);
    m.handle = nullptr;
    if (void *kept = dlopen(m.path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(kept);
        still_mapped.push_back(m.path);
        return false;
    }
    return true;
}

}  // namespace

bool load_application(const std::string &path, std::string *error)
{
    for (auto &m : modules) {
        if (m->path == path) {
            *error = file_name(path) + " is already loaded.";
            return false;
        }
    }
    if (std::find(still_mapped.begin(), still_mapped.end(), path) != still_mapped.end()) {
        *error = "Cannot load " + file_name(path) +
                 ": it stayed in memory after its unload; restart the host to load it again.";
        return false;
    }
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        *error = "Cannot load " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "acrxEntryPoint"));
    auto version = reinterpret_cast<VersionFn>(dlsym(handle, "acrxGetApiVersion"));
    if (!entry || !version) {
        dlclose(handle);
        *error = file_name(path) + " is not an ARX application (no entry point).";
        return false;
    }
    if (version() != ACRX_API_VERSION) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s speaks ARX version 0x%X; this host speaks 0x%X.",
                      file_name(path).c_str(), static_cast<unsigned>(version()),
                      static_cast<unsigned>(ACRX_API_VERSION));
        dlclose(handle);
        *error = buf;
        return false;
    }
    install_invoker();
    auto m = std::make_unique<Module>();
    m->id = next_id++;
    m->path = path;
    m->handle = handle;
    m->entry = entry;
    Module &mod = *m;
    modules.push_back(std::move(m));
    set_app_name(path);
    send(mod, AcRx::kInitAppMsg);
    send(mod, AcRx::kLoadDwgMsg);
    return true;
}

bool unload_application(const std::string &name, std::string *error)
{
    std::string wanted = upper(name);
    auto it = std::find_if(modules.begin(), modules.end(), [&](const auto &m) {
        return upper(m->path) == wanted || upper(file_name(m->path)) == wanted ||
               upper(file_name(m->path)) == wanted + ".ARX";
    });
    if (it == modules.end()) {
        *error = name + " is not loaded.";
        return false;
    }
    Module &m = **it;
    if (!m.unlocked) {
        *error = "Cannot unload " + file_name(m.path) + ": it is locked.";
        return false;
    }
    if (m.running) {
        // Unmapping it now would pull the code from under the function
        // that asked for the unload.
        *error = "Cannot unload " + file_name(m.path) + " while one of its functions is running.";
        return false;
    }
    send(m, AcRx::kUnloadAppMsg);
    std::string path = m.path;
    bool gone = close_module(m);
    modules.erase(it);
    if (!gone) {
        *error = file_name(path) +
                 " was unloaded but stays in memory; restart the host to load it again.";
        return false;
    }
    return true;
}

void unload_all()
{
    while (!modules.empty()) {
        Module &m = *modules.back();
        send(m, AcRx::kUnloadAppMsg);
        close_module(m);
        modules.pop_back();
    }
}

void exit_host()
{
    drawing_unloading();
    unload_all();
}

void drawing_loaded()
{
    for (auto &m : modules)
        send(*m, AcRx::kLoadDwgMsg);
}

void drawing_unloading()
{
    for (auto &m : modules)
        send(*m, AcRx::kUnloadDwgMsg);
}

std::vector<std::string> loaded_applications()
{
    std::vector<std::string> names;
    for (auto &m : modules)
        names.push_back(file_name(m->path));
    return names;
}

const std::vector<std::string> &message_log() { return log; }
void clear_message_log() { log.clear(); }

}  // namespace cad::arx

extern "C" bool acrxUnlockApplication(void *pkt)
{
    for (auto &m : cad::arx::modules)
        if (m.get() == pkt) {
            m->unlocked = true;
            return true;
        }
    return false;
}

extern "C" bool acrxLockApplication(void *pkt)
{
    for (auto &m : cad::arx::modules)
        if (m.get() == pkt) {
            m->unlocked = false;
            return true;
        }
    return false;
}

extern "C" void acrx_abort(const char *format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    cad::transcript().write(buf);
    cad::transcript().write("\nThe host ends: an application aborted it.\n");
    std::fflush(stdout);
    std::_Exit(3);
}
