// Keys pasted at the terminal against the same keys from a script: 10 000
// keys through a pseudo-terminal into the command prompt (AutoLISP lines)
// and into DTEXT's hand-over to the host's DTEXT (a Latin style, lines of
// text), each run timed from the start of qxcad to its end.  The counters
// give both times and their ratio; the terminal should stay within three
// times the script.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "tests/tools/qxcad/terminal.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t keys_pasted = 10000;

// A session: what comes before the pasted lines (typed line by line,
// waiting for each prompt), the pasted lines, and what ends the session.
struct Session {
    std::vector<std::string> args;
    std::vector<std::string> before;
    std::vector<std::string> pasted;
    std::vector<std::string> after;
};

std::vector<std::string> lines_of(std::size_t keys, const std::string &line)
{
    return std::vector<std::string>(keys / (line.size() + 1), line);
}

Session command_prompt()
{
    return {{"--no-app"}, {}, lines_of(keys_pasted, "(setq a (+ 1 2))"), {"QUIT"}};
}

Session dtext_hand_over()
{
    return {{},
            {"STYLE", "LATIN", "txt", "0", "1", "0", "N", "N", "N", "DTEXT", "1,1", "0.2", "0"},
            lines_of(keys_pasted, "Latin words pasted into DTEXT 12"),
            {"", "QUIT", "N"}};
}

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double at_terminal(const Session &s, const std::string &dir)
{
    const auto start = Clock::now();
    qxtest::Terminal t(s.args, dir);
    if (!t.await("Command: "))
        throw std::runtime_error("no command prompt:\n" + t.output());
    for (const std::string &l : s.before)
        t.type(l + "\r");
    std::string paste;
    for (const std::string &l : s.pasted)
        paste += l + "\r";
    for (const std::string &l : s.after)
        paste += l + "\r";
    t.type(paste);
    if (t.wait_exit(std::chrono::minutes(5)) == -1)
        throw std::runtime_error("qxcad did not end:\n" + t.output().substr(0, 2000));
    return seconds_since(start);
}

double from_script(const Session &s, const std::string &dir)
{
    const std::string script = dir + "/paste.scr";
    {
        std::ofstream out(script);
        for (const auto *part : {&s.before, &s.pasted, &s.after})
            for (const std::string &l : *part)
                out << (l.empty() ? "::enter" : l) << "\n";
    }
    std::vector<std::string> args = {qxtest::qxcad_path()};
    args.insert(args.end(), s.args.begin(), s.args.end());
    args.insert(args.end(), {"--script", script});
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start qxcad");
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double t = seconds_since(start);
    posix_spawn_file_actions_destroy(&files);
    return t;
}

void compare(benchmark::State &state, const Session &session, const std::string &name)
{
    const std::string dir = qxtest::fresh_folder(name);
    double terminal = 0, script = 0;
    for (auto _ : state) {
        const double t = at_terminal(session, dir);
        script += from_script(session, dir);
        terminal += t;
        state.SetIterationTime(t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["terminal_s"] = terminal / n;
    state.counters["script_s"] = script / n;
    state.counters["ratio"] = terminal / script;
}

void BM_PasteAtTheCommandPrompt(benchmark::State &state)
{
    compare(state, command_prompt(), "bench_command_prompt");
}
BENCHMARK(BM_PasteAtTheCommandPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteIntoDtextHandOver(benchmark::State &state)
{
    compare(state, dtext_hand_over(), "bench_dtext");
}
BENCHMARK(BM_PasteIntoDtextHandOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
