// AutoLISP inside the CAD host: what the command processor, the module
// loader and tests use.  The interpreter keeps one global environment (the
// host's variable table); everything runs on the command thread.
//
// Command processor
//   - A line typed at "Command: " that begins with "(" is an expression:
//     wait until input_complete() says its parentheses are closed, then
//     evaluate_command_line() evaluates it and echoes the value as the
//     host does ("\n" and the prin1 form; a void value echoes nothing).
//     A line "!name" echoes the value of a variable the same way.
//   - ads_queueexpr() only queues: before reading the next input, take the
//     queued expressions (take_queued_expressions) and evaluate each as if
//     typed, or call run_queued_expressions() which does just that, with
//     no echo of their values.
//   - A command name that is a LISP function "C:NAME" (made by defun or
//     registered by an application with ads_defun) answers with
//     run_command(); has_command() tells whether there is one.
//   - (command ...) and (initdia) reach the command processor through the
//     hooks below; without a hook they raise a LISP error.
// Module loader
//   - Around every message sent to a module's entry point, set the
//     defining application, so that ads_defun knows whose functions it
//     registers; remove_application() at unload.
//   - Calling an application function sets its function code and its
//     arguments (ads_getfuncode, ads_getargs) and calls the application
//     invoker, which sends kInvkSubrMsg to that module.  The argument chain
//     belongs to the host for the whole call and is released when the call
//     returns; the value is the last ads_ret* result (nil when none, nil
//     after ads_fail).
//   - Values cross as ADS chains: integers of 16 bits RTSHORT, larger
//     RTLONG; lists of two or three reals RTPOINT/RT3DPOINT; other lists
//     RTLB ... RTLE, with RTDOTE before the cdr of a dotted pair.
#ifndef QX_PLATFORM_CAD_LISP_LISP_H
#define QX_PLATFORM_CAD_LISP_LISP_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ads.h"

namespace cad::lisp {

// ---- Session --------------------------------------------------------------------
// A fresh interpreter: the built-in functions only, no user variables, no
// queued expressions, no registered application functions, no hooks.
void reset();

// ---- Evaluating --------------------------------------------------------------------
// Whether the parentheses of a typed text are closed (outside strings and
// comments), so that it can be evaluated.
bool input_complete(std::string_view text);

// The outcome of evaluating a text, without writing anything but what the
// expressions print themselves.
struct Outcome {
    bool ok = false;
    std::string value;  // prin1 form of the last value ("" for void)
    std::string error;  // the error's reason when !ok ("bad argument type")
    bool handled = false;  // the user's *error* function has run for it already
};
Outcome evaluate(std::string_view text);

// Evaluates what was typed at the command prompt ("(...)" or "!name") and
// echoes the value; an error prints "\nerror: <reason>" (or runs the user's
// *error* function) and returns false.  Everything the user had stays.
bool evaluate_command_line(std::string_view text);

// Reports an error as the command line does: the user's *error* function
// with the reason, or "\nerror: <reason>"; nothing when the user's function
// has run for it already (Outcome::handled).
void report_error(const std::string &message, bool handled = false);

// Loads an AutoLISP file (found with ads_findfile; ".lsp" added when the
// name has no extension) and evaluates its expressions; errors reported as
// on the command line.
bool load_file(std::string_view name);

// ---- Values -------------------------------------------------------------------------
// The prin1 form of a variable's value, or nothing when it is unbound.
std::optional<std::string> variable_text(std::string_view name);
// Sets a variable to the value of an expression (read, not evaluated).
bool set_variable(std::string_view name, std::string_view value_text);
// Every bound variable and its prin1 form, by name.
std::vector<std::pair<std::string, std::string>> variables();

// ---- The queue ---------------------------------------------------------------------
std::vector<std::string> take_queued_expressions();
bool has_queued_expressions();
// Evaluates every queued expression in order as typed at the command line
// (expressions queued meanwhile come after them), without echoing their
// values; errors are reported as on the command line.
void run_queued_expressions();

// ---- Commands ---------------------------------------------------------------------
// Whether "C:<name>" is a function (name without "C:", any case).
bool has_command(std::string_view name);
// Runs C:<name> with no arguments, reporting an error as the command line
// does; false when there is no such command or it ended in an error.
bool run_command(std::string_view name);

// ---- Hooks --------------------------------------------------------------------------
// (command args...): the arguments as an ads_command chain (strings RTSTR,
// integers RTSHORT, reals RTREAL, points RTPOINT/RT3DPOINT, names
// RTENAME/RTPICKS; nil arguments left out; no arguments: a null chain,
// which cancels a waiting command).  The hook returns the ads_command
// result: RTCAN makes (command) raise "Function cancelled".
using CommandHook = std::function<int(const resbuf *args)>;
void set_command_hook(CommandHook hook);
// (initdia [flag]): the next command that can show a dialog shows it.
// The hook receives the flag: true without an argument or with a nonzero
// integer, false for 0.
using InitdiaHook = std::function<void(bool dialog)>;
void set_initdia_hook(InitdiaHook hook);

// What the interpreter asks of the parts of the host it does not reach
// itself: whether a name is a command (getcname), the module loader
// (arxload, arxunload, xload, xunload, arx) and the menu groups loaded.
// The session sets them.
struct HostServices {
    std::function<bool(std::string_view name)> is_command;
    std::function<bool(const std::string &path, std::string *error)> load_module;
    std::function<bool(const std::string &name, std::string *error)> unload_module;
    std::function<std::vector<std::string>()> loaded_modules;
    std::function<bool(std::string_view group)> has_menu_group;  // menugroup
};
void set_host_services(HostServices services);

// ---- Applications ---------------------------------------------------------------------
// The application on whose behalf ads_defun registers (0: none named).
void set_defining_application(int app);
int defining_application();
// Sends the invocation to the application's module; returns the entry
// point's result (ignored: the value is what the module returned with
// ads_ret*, nil when it returned nothing).
using ApplicationInvoker = std::function<int(int app, int funcode)>;
void set_application_invoker(ApplicationInvoker invoker);
// Removes every function the application registered.
void remove_application(int app);
struct ApplicationFunction {
    std::string name;  // as registered, in upper case
    int app;
    int funcode;
};
std::vector<ApplicationFunction> application_functions();

// ---- Test-facing ----------------------------------------------------------------------
// After this many more evaluation steps every evaluation raises "Function
// cancelled", as Esc would, so that a runaway loop of a test or a fuzz input
// ends; 0, the default, sets no limit.
void set_step_limit(unsigned long steps);

}  // namespace cad::lisp

#endif
