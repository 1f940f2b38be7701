// Atomic replacement of a file through a temporary beside it (POSIX).
#include "platform/cad/dxf/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cad::dxf {

namespace {

long g_fail_after = -1;
int g_stop_step = 0;
bool g_stop_ends_process = false;
int g_steps = 0;

// One call that changes the disk, counted for simulate_stop_at_step: it
// fails in its place, or the process ends after it.
template <typename Call>
auto step(Call call) -> decltype(call()) {
    ++g_steps;
    if (g_stop_step == g_steps && !g_stop_ends_process) {
        errno = EIO;
        return -1;
    }
    auto result = call();
    if (g_stop_step == g_steps && g_stop_ends_process) ::_exit(stop_exit_status);
    return result;
}

std::string folder_of(const std::string &path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string why(const std::string &what, const std::string &path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Closes the descriptor and removes the temporary unless released.
class Temporary {
public:
    Temporary(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }
    const std::string &name() const { return name_; }
    int close() { int r = ::close(fd_); fd_ = -1; return r; }
    void keep() { kept_ = true; }

private:
    int fd_;
    std::string name_;
    bool kept_ = false;
};

}  // namespace

void simulate_write_failure_after(long bytes) { g_fail_after = bytes; }

void simulate_stop_at_step(int step, bool end_process) {
    g_stop_step = step;
    g_stop_ends_process = end_process;
}

int steps_of_last_write() { return g_steps; }

bool write_file_atomically(const std::string &path, std::string_view bytes, std::string *error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::string folder = folder_of(path);
    std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    std::string pattern = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    g_steps = 0;
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(why("cannot write a temporary file in", folder, errno));
    Temporary tmp(fd, name.data());

    // The new file gets the mode of the one it replaces, or the ordinary
    // mode of a new file under the current umask.
    struct stat st;
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(tmp.fd(), mode);

    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t chunk = bytes.size() - done;
        if (chunk > (1u << 20)) chunk = 1u << 20;
        if (g_fail_after >= 0 && done + chunk > static_cast<std::size_t>(g_fail_after)) {
            if (done < static_cast<std::size_t>(g_fail_after)) {
                ssize_t part = ::write(tmp.fd(), bytes.data() + done, g_fail_after - done);
                (void)part;
            }
            return fail(why("cannot write", path, ENOSPC));
        }
        ssize_t n = step([&] { return ::write(tmp.fd(), bytes.data() + done, chunk); });
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(why("cannot write", path, errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (step([&] { return ::fsync(tmp.fd()); }) != 0) return fail(why("cannot write", path, errno));
    if (step([&] { return tmp.close(); }) != 0) return fail(why("cannot write", path, errno));
    if (step([&] { return ::rename(tmp.name().c_str(), path.c_str()); }) != 0)
        return fail(why("cannot replace", path, errno));
    tmp.keep();
    // The rename itself is made durable by flushing the folder; the new file
    // is in place whether or not that succeeds.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        step([&] { return ::fsync(dir); });
        ::close(dir);
    }
    return true;
}

bool read_whole_file(const std::string &path, std::string &bytes, std::string *error) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (error) *error = why("cannot open", path, errno);
        return false;
    }
    bytes.clear();
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            if (error) *error = why("cannot read", path, err);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace cad::dxf
