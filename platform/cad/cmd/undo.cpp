// UNDO and U over the journal of database changes.
#include "platform/cad/cmd/undo.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/db/database.h"
#include "platform/cad/vars/variables.h"

namespace cad::cmd {
namespace {

constexpr short undo_on = 1, one_step = 2, automatic = 4, group_open = 8;

struct Step {
    std::string name;
    bool mark = false;
    std::vector<Change> changes;
    // The drawing's settable variables as the step found them (TEXTSTYLE,
    // TEXTSIZE, ...): undoing the step puts them back too, so that no
    // variable names a style the undo took away.
    std::vector<std::pair<std::string, VarValue>> variables;
};

// A step that begins now, with the variables as they are.
Step begin_step(std::string name)
{
    Step step{std::move(name), false, {}, {}};
    for_each_variable([&](const VarInfo &info, const VarValue &value) {
        if (info.scope == VarScope::Drawing && !info.read_only && info.name != "UNDOCTL")
            step.variables.emplace_back(info.name, value);
    });
    return step;
}

std::vector<Step> steps;
std::string lazy_step;   // the name of a step to begin at the first change
bool replaying = false;  // undoing: changes are not journaled again
// The command typed at the command prompt whose step is the last one: a
// group it opens (an application's command wraps its work in UNDO BEgin
// and End) is that command's step and takes its name.
std::string command_step;

// What the last U or UNDO took back, for REDO: each step taken back, as it
// was, with the step that puts its changes back, latest first.  Any other
// change of the drawing forgets it.
struct Undone {
    Step step;
    Step redo;
};
std::vector<Undone> undone;

short control() { return var_short("UNDOCTL", undo_on | automatic); }
void set_control(short v) { set_var_short("UNDOCTL", v); }

void trim_to_one();

void record(const Change &change)
{
    mark_database_modified(1);
    if (replaying || !(control() & undo_on))
        return;
    undone.clear();
    if (!lazy_step.empty() && !(control() & group_open)) {
        steps.push_back(begin_step(std::exchange(lazy_step, {})));
        trim_to_one();
    }
    if (steps.empty())
        steps.push_back(begin_step(""));
    steps.back().changes.push_back(change);
}

void trim_to_one()
{
    if ((control() & one_step) && steps.size() > 1)
        steps.erase(steps.begin(), steps.end() - 1);
}

// The change that takes back database().undo(change), made while the
// drawing still stands as the change left it.
Change inverse_of(const Change &change)
{
    Database &db = database();
    switch (change.kind) {
    case Change::Added:
    case Change::DeleteToggled:
        return Change{Change::DeleteToggled, change.id, {}};
    case Change::Modified: {
        const Entity *now = db.find(change.id);
        return Change{Change::Modified, change.id, now ? *now : change.before};
    }
    case Change::RecordPut: {
        Change c{Change::RecordPut, change.id, {}, change.table, change.record, std::nullopt};
        if (const Table *t = db.find_table(change.table))
            if (const TableRecord *r = t->find(change.record))
                c.record_before = *r;
        return c;
    }
    case Change::ObjectsChanged: {
        Change c{Change::ObjectsChanged, 0, {}};
        c.objects_before = db.objects_section();
        return c;
    }
    }
    return change;
}

// Takes back a step's changes and variables; the step that puts them back.
Step undo_step(const Step &step)
{
    Step redo = begin_step(step.name);
    replaying = true;
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
        redo.changes.push_back(inverse_of(*it));
        database().undo(*it);
    }
    for (const auto &[name, value] : step.variables)
        if (variable(name) != value)
            set_var(name, value);
    replaying = false;
    if (!step.changes.empty())
        mark_database_modified(1);
    return redo;
}

void end_group()
{
    set_control(control() & ~group_open);
}

}  // namespace

void reset_undo()
{
    steps.clear();
    lazy_step.clear();
    command_step.clear();
    undone.clear();
    replaying = false;
    database().journal = record;
}

void begin_undo_step(std::string_view command, bool lazy)
{
    database().journal = record;
    lazy_step.clear();
    std::string name = upper(command);
    const bool undoing = name == "U" || name == "UNDO" || name == "REDO";
    // Another command forgets what REDO could put back; an expression only
    // when it changes the drawing.
    if (!undoing && !lazy)
        undone.clear();
    command_step.clear();
    if (!(control() & undo_on) || (control() & group_open) || undoing)
        return;
    if (lazy) {
        lazy_step = name;
        return;
    }
    steps.push_back(begin_step(name));
    trim_to_one();
    command_step = name;
}

bool undo_last_step()
{
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        if (step.mark)
            continue;
        Step redo = undo_step(step);
        say("\n" + (step.name.empty() ? std::string("GROUP") : step.name));
        undone.push_back(Undone{std::move(step), std::move(redo)});
        return true;
    }
    return false;
}

int undo_steps()
{
    int n = 0;
    for (const Step &s : steps)
        n += s.mark ? 0 : 1;
    return n;
}

namespace {

// A new U or UNDO forgets what the one before it took back.
void forget_undone() { undone.clear(); }

Task u_command(Context &)
{
    forget_undone();
    if (control() & group_open)
        end_group();
    if (!(control() & undo_on))
        say("\nU command disabled.  Use UNDO command to turn it on.");
    else if (!undo_last_step())
        say("\nNothing to undo");
    co_return RTNORM;
}

// REDO puts back what the U or UNDO just before it took back; the steps
// can be undone again.
Task redo_command(Context &)
{
    if (undone.empty()) {
        say("\nREDO must follow U or UNDO: nothing to redo.");
        co_return RTNORM;
    }
    std::vector<Undone> taken = std::exchange(undone, {});
    std::string names;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        names += " " + (it->step.name.empty() ? std::string("GROUP") : it->step.name);
        undo_step(it->redo);
        steps.push_back(std::move(it->step));
    }
    trim_to_one();
    say("\nRedo:" + names);
    co_return RTNORM;
}

// UNDO's Control option: All turns the journal on, None off (and forgets
// it), One keeps a single step.
Task control_command(Context &ctx)
{
    for (;;) {
        Answer c = co_await ctx.ask("\nAll/None/One <All>: ");
        std::optional<std::string> how =
            c.is_enter() ? std::optional<std::string>("All") : keyword_of(c, {"All", "None", "One"});
        if (!how) {
            say("\nInvalid option keyword.");
            continue;
        }
        if (*how == "None") {
            steps.clear();
            set_control(0);
        } else if (*how == "One") {
            set_control(undo_on | one_step);
            trim_to_one();
        } else {
            set_control(undo_on | automatic);
        }
        co_return RTNORM;
    }
}

Task undo_command(Context &ctx)
{
    forget_undone();
    if (!(control() & undo_on)) {
        // With the journal off, UNDO offers only the way to turn it on.
        Task ask_control = control_command(ctx);
        Call control_call{ask_control};
        co_await control_call;
        co_return RTNORM;
    }
    const std::vector<std::string> words = {"Auto", "Control", "BEgin", "End", "Mark",
                                            "Back", "Group"};
    for (;;) {
        Answer a = co_await ctx.ask("\nAuto/Control/BEgin/End/Mark/Back/<Number>: ");
        if (a.is_enter() || a.kind == Answer::Kind::Integer ||
            (a.kind == Answer::Kind::Text && !a.text.empty() &&
             a.text.find_first_not_of("0123456789") == std::string::npos)) {
            long n = a.is_enter() ? 1 : a.kind == Answer::Kind::Integer ? a.integer : std::stol(a.text);
            if (n <= 0) {
                say("\nRequires a positive integer.");
                continue;
            }
            if (control() & group_open)
                end_group();
            for (long i = 0; i < n && undo_last_step(); ++i) {
            }
            co_return RTNORM;
        }
        std::optional<std::string> k = keyword_of(a, words);
        if (!k) {
            say("\nInvalid option keyword.");
            continue;
        }
        if (*k == "BEgin" || *k == "Group") {
            if (control() & group_open)
                end_group();
            // The group of the command that opens it is that command's
            // step: U names the command.
            if (!command_step.empty() && !steps.empty() && steps.back().name == command_step &&
                steps.back().changes.empty()) {
                steps.pop_back();
                steps.push_back(begin_step(command_step));
            } else {
                steps.push_back(begin_step(command_step.empty() ? "GROUP" : command_step));
            }
            trim_to_one();
            set_control(control() | group_open);
        } else if (*k == "End") {
            end_group();
        } else if (*k == "Mark") {
            if (control() & group_open)
                end_group();
            steps.push_back(Step{"", true, {}, {}});
        } else if (*k == "Back") {
            if (control() & group_open)
                end_group();
            bool found = false;
            while (!steps.empty()) {
                Step step = std::move(steps.back());
                steps.pop_back();
                if (step.mark) {
                    found = true;
                    break;
                }
                Step redo = undo_step(step);
                undone.push_back(Undone{std::move(step), std::move(redo)});
            }
            say(found ? "\nMark encountered" : "\nEverything has been undone");
        } else if (*k == "Auto") {
            for (;;) {
                const std::string auto_prompt = std::string("\nON/OFF <") +
                                                ((control() & automatic) ? "On" : "Off") + ">: ";
                Answer o = co_await ctx.ask(auto_prompt);
                if (o.is_enter())
                    break;
                std::optional<std::string> onoff = keyword_of(o, {"ON", "OFF"});
                if (!onoff) {
                    say("\nInvalid option keyword.");
                    continue;
                }
                set_control(*onoff == "ON" ? (control() | automatic) : (control() & ~automatic));
                break;
            }
        } else if (*k == "Control") {
            Task ask_control = control_command(ctx);
            Call control_call{ask_control};
            co_await control_call;
        }
        co_return RTNORM;
    }
}

}  // namespace

void register_undo_commands()
{
    register_builtin({"U", u_command});
    register_builtin({"UNDO", undo_command});
    register_builtin({"REDO", redo_command});
}

}  // namespace cad::cmd
