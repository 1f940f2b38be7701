// The bytes of a table or index file: an open file, or bytes in memory (for
// tests and fuzzing).  Every write goes through one gate that a test can
// close after a given number of calls, to stop the writer as a crash would.
#ifndef QX_PLATFORM_DBF_STORAGE_H
#define QX_PLATFORM_DBF_STORAGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dbf {

class Storage {
public:
    virtual ~Storage() = default;
    // Exactly n bytes at offset; false when the file ends before them.
    virtual bool read(std::uint64_t offset, void *out, std::size_t n) = 0;
    virtual bool write(std::uint64_t offset, const void *data, std::size_t n) = 0;
    virtual std::uint64_t size() const = 0;
    virtual bool writable() const = 0;
};

// Opens a file for reading and writing, or for reading only when asked or
// when writing is not permitted; null when it cannot be opened.
std::unique_ptr<Storage> open_file(const std::string &path, bool read_only);
std::unique_ptr<Storage> memory_storage(std::string bytes, bool writable);

// Puts bytes in place of the file at path (made when missing) in one step:
// written beside it, synced, then renamed over it.  A crash leaves either
// the old file or the new one.
bool replace_file(const std::string &path, const std::string &bytes);

// The write gate.  Each write call (and each rename) takes one pass; with
// a limit set, the calls after the last pass fail and nothing more reaches
// any file.  A negative limit opens the gate.
void set_write_limit(long passes);
long write_calls();  // the calls that went through since the limit was set
bool pass_write_gate();

// The path of a file in the folder of `path` whose name equals `name`
// without regard to case; the exact name when there is none.
std::string find_case_insensitive(const std::string &folder, const std::string &name);

}  // namespace dbf

#endif
