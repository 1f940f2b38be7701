// The pseudo-terminal driver of the qxcad terminal tests.
#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qxtest {

namespace fs = std::filesystem;

Terminal::Terminal(const std::vector<std::string> &args, const std::string &dir,
                   const std::vector<std::string> &env)
{
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 40;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0)
        throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (::chdir(dir.c_str()) != 0)
            _exit(127);
        // The machine's own settings stay out of the test.
        ::setenv("QALAMIX_WIN_SETTINGS", (dir + "/no-settings.ini").c_str(), 1);
        ::setenv("TERM", "xterm", 1);
        for (const std::string &e : env)
            ::putenv(const_cast<char *>(e.c_str()));
        std::vector<std::string> argv_strings = {qxcad_path()};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : argv_strings)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Terminal::~Terminal()
{
    if (pid_ > 0 && status_ == -1) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        ::close(master_);
}

bool Terminal::pump(int ms)
{
    if (master_ < 0)
        return false;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return true;
    char buf[4096];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    return false;  // EIO: the program has ended and closed the terminal
}

void Terminal::type(std::string_view bytes)
{
    // The program must be able to write while it reads: its output is taken
    // whenever there is some, and the rest typed whenever there is room.
    while (!bytes.empty() && master_ >= 0) {
        pollfd p{master_, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 60000) <= 0)
            return;
        if (p.revents & POLLIN) {
            if (!pump(0))
                return;
        } else if (p.revents & POLLOUT) {
            ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n > 0)
                bytes.remove_prefix(static_cast<std::size_t>(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
        } else {
            return;  // hung up
        }
    }
}

bool Terminal::await(std::string_view text, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        std::size_t at = output_.find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() >= end || !pump(50))
            return output_.find(text, seen_) != std::string::npos;
    }
}

void Terminal::hang_up()
{
    ::close(master_);
    master_ = -1;
}

void Terminal::send_signal(int signal) { ::kill(pid_, signal); }

int Terminal::wait_exit(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    bool open = master_ >= 0;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            while (master_ >= 0 && pump(0)) {
                pollfd p{master_, POLLIN, 0};
                if (::poll(&p, 1, 0) <= 0)
                    break;
            }
            return status;
        }
        // Output is taken as it comes; once the terminal is closed, only
        // the end is left to wait for.
        if (open)
            open = pump(20);
        else
            ::usleep(1000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    status_ = -2;
    return -1;
}

std::string qxcad_path() { return QXCAD_PATH; }

std::string fresh_folder(const std::string &name)
{
    fs::path dir = fs::path(QX_WORK_DIR) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace qxtest
