// qxcad run by a person at a terminal: the program on a pseudo-terminal,
// keys typed into it, and what it shows read back.  Every wait has a
// generous time limit and ends as soon as what is awaited has come.
#ifndef QX_TESTS_TOOLS_QXCAD_TERMINAL_H
#define QX_TESTS_TOOLS_QXCAD_TERMINAL_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qxtest {

using namespace std::chrono_literals;

class Terminal {
public:
    // Starts qxcad with these arguments in folder `dir`, on a terminal of
    // 100 columns; `env` adds NAME=VALUE settings to the environment.
    Terminal(const std::vector<std::string> &args, const std::string &dir,
             const std::vector<std::string> &env = {});
    ~Terminal();
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Types bytes, reading what the program shows meanwhile.
    void type(std::string_view bytes);
    // Waits until the output after the last awaited text holds `text`;
    // false when the time ran out or the program ended first.
    bool await(std::string_view text, std::chrono::milliseconds limit = 60s);
    // Closes the terminal, as a window that goes away (the program gets
    // SIGHUP).
    void hang_up();
    void send_signal(int signal);
    // Waits for the program's end: its wait status, or -1 when it had not
    // ended within the limit (it is then killed).
    int wait_exit(std::chrono::milliseconds limit = 60s);

    const std::string &output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what is there, waiting at most `ms`; false at the end.
    bool pump(int ms);

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    std::size_t seen_ = 0;  // where the last awaited text ended
    int status_ = -1;
};

// The qxcad program under test, and a fresh empty folder.
std::string qxcad_path();
std::string fresh_folder(const std::string &name);
std::string read_text(const std::string &path);

}  // namespace qxtest

#endif
