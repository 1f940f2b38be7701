// The wrapped file calls of the test program: see file_faults.h.
#include "tests/styles/file_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" {
std::FILE *__real_fopen(const char *path, const char *mode);
char *__real_fgets(char *s, int size, std::FILE *file);
std::size_t __real_fread(void *data, std::size_t size, std::size_t n, std::FILE *file);
int __real_fputs(const char *s, std::FILE *file);
int __real_fputc(int c, std::FILE *file);
std::size_t __real_fwrite(const void *data, std::size_t size, std::size_t n, std::FILE *file);
int __real_fclose(std::FILE *file);
int __real_rename(const char *from, const char *to);
int __real_remove(const char *path);
int __real_ferror(std::FILE *file);
}

namespace file_faults {
namespace {
long count = 0;
long fail_at = 0;  // 0: none
bool fail_after = false;
bool no_writes = false;
// The stream whose last read failed here: ferror reports it, as it would
// after a real read error.
std::FILE *read_failed = nullptr;

// Whether this call fails; errno is set for it when it does.
bool fails(bool writes, int error)
{
    ++count;
    bool chosen = fail_at > 0 && (count == fail_at || (fail_after && count > fail_at));
    if (chosen || (writes && no_writes)) {
        errno = no_writes && writes ? EROFS : error;
        return true;
    }
    return false;
}
}  // namespace

long calls() { return count; }
void fail_call(long n, bool from_then_on)
{
    fail_at = n > 0 ? count + n : 0;
    fail_after = from_then_on;
}
void read_only(bool on) { no_writes = on; }
void reset()
{
    count = fail_at = 0;
    fail_after = no_writes = false;
    read_failed = nullptr;
}
}  // namespace file_faults

using file_faults::fails;

extern "C" std::FILE *__wrap_fopen(const char *path, const char *mode)
{
    bool writes = std::strpbrk(mode, "wa+") != nullptr;
    return fails(writes, writes ? ENOSPC : EIO) ? nullptr : __real_fopen(path, mode);
}

extern "C" char *__wrap_fgets(char *s, int size, std::FILE *file)
{
    if (!fails(false, EIO))
        return __real_fgets(s, size, file);
    file_faults::read_failed = file;
    return nullptr;
}

extern "C" std::size_t __wrap_fread(void *data, std::size_t size, std::size_t n, std::FILE *file)
{
    if (!fails(false, EIO))
        return __real_fread(data, size, n, file);
    file_faults::read_failed = file;
    return 0;
}

extern "C" int __wrap_ferror(std::FILE *file)
{
    return file == file_faults::read_failed || __real_ferror(file);
}

extern "C" int __wrap_fputs(const char *s, std::FILE *file)
{
    return fails(true, ENOSPC) ? EOF : __real_fputs(s, file);
}

extern "C" int __wrap_fputc(int c, std::FILE *file)
{
    return fails(true, ENOSPC) ? EOF : __real_fputc(c, file);
}

extern "C" std::size_t __wrap_fwrite(const void *data, std::size_t size, std::size_t n, std::FILE *file)
{
    return fails(true, ENOSPC) ? 0 : __real_fwrite(data, size, n, file);
}

// A failed close still releases the stream, as fclose does.
extern "C" int __wrap_fclose(std::FILE *file)
{
    bool failing = fails(false, ENOSPC);
    if (file == file_faults::read_failed)
        file_faults::read_failed = nullptr;
    int rc = __real_fclose(file);
    return failing ? EOF : rc;
}

extern "C" int __wrap_rename(const char *from, const char *to)
{
    return fails(true, EACCES) ? -1 : __real_rename(from, to);
}

extern "C" int __wrap_remove(const char *path)
{
    return fails(true, EACCES) ? -1 : __real_remove(path);
}
