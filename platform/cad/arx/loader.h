// Loading application modules (ARX): the module is opened with the dynamic
// loader, its interface version checked, and its entry point sent the
// application messages — init at load, load-drawing for every drawing
// opened or made new, unload-drawing before a drawing is closed, invoke for
// every call of a function it registered, unload at ARXUNLOAD and at exit.
#ifndef QX_PLATFORM_CAD_ARX_LOADER_H
#define QX_PLATFORM_CAD_ARX_LOADER_H

#include <string>
#include <vector>

namespace cad::arx {

// Loads a module and sends it kInitAppMsg, then kLoadDwgMsg for the drawing
// that is open.  False with *error set when it cannot be opened, lacks an
// entry point, speaks another interface version or stayed in memory after
// an unload (it would come back with its old state); then nothing stays
// loaded.
bool load_application(const std::string &path, std::string *error);

// Sends kUnloadAppMsg and closes the module, which leaves memory, so that
// loading it again starts it afresh.  `name` is the module's path or its
// file name, matched without regard to case.  False with *error when it is
// not loaded, did not unlock itself or is running one of its functions (the
// unload asked for from inside it); and when the dynamic loader keeps it in
// memory after all (then it is unloaded, but not loaded again).
bool unload_application(const std::string &name, std::string *error);

// Every module gets kUnloadAppMsg, last loaded first.
void unload_all();

// At exit: the open drawing closes (kUnloadDwgMsg to every module), then
// unload_all.
void exit_host();

// kLoadDwgMsg / kUnloadDwgMsg to every loaded module.
void drawing_loaded();
void drawing_unloading();

// The file names of the loaded modules, in load order.
std::vector<std::string> loaded_applications();

// The message log of every module, for tests: "init", "load-dwg", ...
const std::vector<std::string> &message_log();
void clear_message_log();

}  // namespace cad::arx

#endif
