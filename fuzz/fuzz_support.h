// What the fuzz targets share: the input as text, a check that stops the
// run with a message when a property does not hold, and a scratch folder
// for readers that take a file name.
#ifndef QX_FUZZ_FUZZ_SUPPORT_H
#define QX_FUZZ_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qx_fuzz {

inline std::string_view text_of(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// A property every input must keep; a failure is a fault the fuzzer found.
#define QX_FUZZ_CHECK(cond, what)                                                    \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "%s:%d: %s\n  %s\n", __FILE__, __LINE__, #cond,     \
                         std::string(what).c_str());                                 \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

// Whether text holds word, without regard to the case of ASCII letters.
inline bool holds(std::string_view text, std::string_view word)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && lower(text[i + k]) == lower(word[k]))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

// A folder of the run's own, made at the first call and removed at exit.
inline const std::filesystem::path &scratch_folder()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "qxfuzzXXXXXX").string();
            if (!mkdtemp(pattern.data()))
                std::abort();
            path = pattern;
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    return folder.path;
}

// Writes bytes to a file of the scratch folder and returns its name.
inline std::string scratch_file(const std::string &name, std::string_view bytes)
{
    std::string path = (scratch_folder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace qx_fuzz

#endif
