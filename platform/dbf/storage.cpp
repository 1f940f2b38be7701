// Files and memory behind the kit, and the write gate (storage.h).
#include "platform/dbf/storage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

long write_limit = -1;
long passes_taken = 0;

class FileStorage : public Storage {
public:
    FileStorage(int fd, std::uint64_t size, bool writable) : fd_(fd), size_(size), writable_(writable) {}
    ~FileStorage() override { ::close(fd_); }

    bool read(std::uint64_t offset, void *out, std::size_t n) override
    {
        if (offset > size_ || n > size_ - offset)
            return false;
        auto *p = static_cast<char *>(out);
        while (n > 0) {
            ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            p += got;
            n -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

    bool write(std::uint64_t offset, const void *data, std::size_t n) override
    {
        if (!writable_ || !pass_write_gate())
            return false;
        const auto *p = static_cast<const char *>(data);
        std::uint64_t end = offset + n;
        while (n > 0) {
            ssize_t put = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            p += put;
            n -= static_cast<std::size_t>(put);
            offset += static_cast<std::uint64_t>(put);
        }
        size_ = std::max(size_, end);
        return true;
    }

    std::uint64_t size() const override { return size_; }
    bool writable() const override { return writable_; }

private:
    int fd_;
    std::uint64_t size_;
    bool writable_;
};

class MemoryStorage : public Storage {
public:
    MemoryStorage(std::string bytes, bool writable) : bytes_(std::move(bytes)), writable_(writable) {}

    bool read(std::uint64_t offset, void *out, std::size_t n) override
    {
        if (offset > bytes_.size() || n > bytes_.size() - offset)
            return false;
        std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }
    bool write(std::uint64_t offset, const void *data, std::size_t n) override
    {
        if (!writable_ || !pass_write_gate() || offset > (1u << 30) || n > (1u << 30))
            return false;
        if (bytes_.size() < offset + n)
            bytes_.resize(offset + n);
        std::memcpy(bytes_.data() + offset, data, n);
        return true;
    }
    std::uint64_t size() const override { return bytes_.size(); }
    bool writable() const override { return writable_; }

private:
    std::string bytes_;
    bool writable_;
};

bool write_all(int fd, const std::string &bytes)
{
    const char *p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

void set_write_limit(long passes)
{
    write_limit = passes;
    passes_taken = 0;
}

long write_calls() { return passes_taken; }

bool pass_write_gate()
{
    if (write_limit >= 0 && passes_taken >= write_limit)
        return false;
    ++passes_taken;
    return true;
}

std::unique_ptr<Storage> open_file(const std::string &path, bool read_only)
{
    int fd = read_only ? -1 : ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool writable = fd >= 0;
    if (fd < 0 && (read_only || errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileStorage>(fd, static_cast<std::uint64_t>(st.st_size), writable);
}

std::unique_ptr<Storage> memory_storage(std::string bytes, bool writable)
{
    return std::make_unique<MemoryStorage>(std::move(bytes), writable);
}

bool replace_file(const std::string &path, const std::string &bytes)
{
    // The temporary name is fixed per target, so a leftover of a crash is
    // simply written over the next time.
    std::string temporary = path + ".new~";
    if (!pass_write_gate())
        return false;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || !pass_write_gate() || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string find_case_insensitive(const std::string &folder, const std::string &name)
{
    std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::filesystem::path exact = folder.empty() ? std::filesystem::path(name) : dir / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact.string();
    for (const auto &entry : std::filesystem::directory_iterator(dir, error)) {
        std::string candidate = entry.path().filename().string();
        if (::strcasecmp(candidate.c_str(), name.c_str()) == 0)
            return (folder.empty() ? std::filesystem::path(candidate) : dir / candidate).string();
    }
    return exact.string();
}

}  // namespace dbf
