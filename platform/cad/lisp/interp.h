// The interpreter's parts as they see each other: reader, printer,
// evaluator and the tables of built-in functions.  Internal to the LISP
// unit; the rest of the host uses lisp.h.
#ifndef QX_PLATFORM_CAD_LISP_INTERP_H
#define QX_PLATFORM_CAD_LISP_INTERP_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cad/lisp/lisp.h"
#include "platform/cad/lisp/value.h"

namespace cad::lisp {

// ---- Reader (reader.cpp) ---------------------------------------------------------
// Reads expressions one after another from a text.  Malformed text raises
// a LISP error; an expression cut short raises kMalformedList (or
// kMalformedString inside a string).
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    // The next expression, or nothing at the end of the text.
    std::optional<Ref> next();
    std::size_t position() const { return pos_; }

private:
    Ref read(int depth);
    Ref read_list(int depth);
    Ref read_string();
    Ref read_atom();
    void skip_blanks();
    std::string_view text_;
    std::size_t pos_ = 0;
};

// ---- Printer (printer.cpp) -------------------------------------------------------
// prin1 form (strings quoted, with escapes) or princ form (strings as they are).
std::string print_value(const Ref &v, bool escape = true);
// A real as AutoLISP prints it: six significant digits, always with a
// decimal point, the exponent in three digits ("1.0e+010").
std::string format_real(double v);

// ---- Evaluator (eval.cpp) --------------------------------------------------------
Ref eval(const Ref &x);
// Calls a function value (a subr, an application function, a lambda list,
// or a symbol naming one of them) with evaluated arguments.
Ref call_function(const Ref &fn, const Args &args);
// Runs a function that an application registered (ads_bridge.cpp).
Ref call_application(const Ref &fn, const Args &args);
// Evaluates a body in order; the last value.
Ref eval_body(const Ref &body);
// Depth of nested evaluation the host allows before "LISPSTACK overflow".
inline constexpr int kMaxDepth = 2500;
// One level of nested work (evaluation, calls, and the recursive walks of
// the reader, printer and conversions); past kMaxDepth levels it raises
// "LISPSTACK overflow" instead of running the host out of stack.
class DepthGuard {
public:
    DepthGuard();
    ~DepthGuard();
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

// Puts back the values of the symbols a call bound.
class Bindings {
public:
    Bindings() = default;
    Bindings(const Bindings &) = delete;
    Bindings &operator=(const Bindings &) = delete;
    ~Bindings()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->first->binding = std::move(it->second);
    }
    void bind(const Ref &sym, Ref value)
    {
        saved_.emplace_back(sym, sym->binding);
        sym->binding = std::move(value);
    }

private:
    std::vector<std::pair<Ref, Ref>> saved_;
};

// ---- Built-ins ------------------------------------------------------------------
// Binds every entry of a table to the symbol of its name.
void install(const Builtin *table, std::size_t count);
template <std::size_t N> void install(const Builtin (&table)[N]) { install(table, N); }
void install_forms();    // forms.cpp: quote, setq, defun, if, cond, while ...
void install_lists();    // builtins_list.cpp
void install_math();     // builtins_math.cpp
void install_strings();  // builtins_string.cpp
void install_host();     // builtins_host.cpp: variables, input, output, files
void install_db();       // builtins_db.cpp: entities, selection sets, tables
void install_bridge();   // ads_bridge.cpp: command, initdia
void install_files();    // builtins_files.cpp: open, close, read-line ...
// Closes every file left open and forgets the keyboard's unread characters.
void reset_files();
// Writes text to a file opened for writing or appending (CR LF for a line
// feed), or to the command line when file is nil; another value is refused.
void write_to(const Ref &file, std::string_view text);
void install_geometry();  // builtins_geometry.cpp: polar, angle, inters, trans, osnap ...
void install_objects();   // builtins_objects.cpp: nentsel, handent, dictionaries, regapp ...
void install_selection(); // builtins_selection.cpp: ssnamex, ssgetfirst, sssetfirst
void install_display();   // builtins_display.cpp: grread, grdraw, menucmd, setview, help ...
void reset_display();
// The value of a DIESEL expression (diesel.cpp), as (menucmd "M=...") gives it.
std::string diesel_eval(std::string_view text);
void install_dialogs();   // builtins_dialog.cpp: load_dialog, new_dialog, action_tile ...
void reset_dialog_state();
// Refuses a function that asks at the command line or runs a command while a
// dialog is shown (inside start_dialog), as the host does: "AutoCAD rejected
// function", which in an action ends every dialog.
void refuse_while_dialog_shown();
// The keyword of the last RTKWORD answer (ads_getinput), nil when none.
Ref kept_keyword();
// After a get or pick function: its value, nil for Enter (or a refused
// answer), the keyword for RTKWORD; a cancel unwinds.
Ref answer(int rc, Ref value);
void install_env();
// What the session lets the interpreter reach (lisp.h).
const HostServices &host_services();      // builtins_env.cpp: set, bits, units, environment, memory, modules
// Forgets the configuration data, tracing, loaded-module list and host services.
void reset_env();
// Whether (trace) asked for calls of the function of that name to be shown.
bool traced(const std::string &name);

// Installs the built-ins the first time it is called.
void ensure_ready();
// Forgets the bridge's hooks, queue and current application (reset()).
void reset_bridge();
// Runs the user's *error* function for an error not yet handled, where the
// error happened (the calls it unwinds still bound), and marks it handled.
void handle_error_here(Error &error);
// Reads and evaluates an AutoLISP file; nothing when it cannot be found
// or read.
std::optional<Ref> load_source(const std::string &name);

// Writes to the command line (the host transcript).
void write_output(std::string_view text);

// Reads and evaluates every expression of a text; the last value.
Ref eval_text(std::string_view text);

}  // namespace cad::lisp

#endif
