// The lowest layer of DXF files: group code / value pairs.  A tag keeps its
// value as the text of the file (strings still in caret notation, which the
// layer above undoes once a record's pieces are joined).  Tags read from a
// file are views into its text, with the line their group code stood on, so
// that the layers above can name the line of anything they refuse; numbers
// are checked when read and converted above without further failure.  Tags
// made for writing own their values.
#ifndef QX_PLATFORM_CAD_DXF_TAGS_H
#define QX_PLATFORM_CAD_DXF_TAGS_H

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace cad::dxf {

// What the value of a group code is, by the ranges of the DXF format.
enum class TagKind { Invalid, String, Real, Int16, Int32, Int64, Handle, Binary };
TagKind tag_kind(int code);

// Numeric values of checked text (0 for text that is not a number), and a
// string value as bytes with caret notation undone.
double real_value(std::string_view v);
long long integer_value(std::string_view v);
std::string text_value(std::string_view v);

// A tag made here, for writing.
struct Tag {
    int code = 0;
    std::string value;

    Tag() = default;
    Tag(int c, std::string v) : code(c), value(std::move(v)) {}

    bool is(int c, std::string_view v) const { return code == c && value == v; }
    double real() const { return real_value(value); }
    long long integer() const { return integer_value(value); }
    std::string text() const { return text_value(value); }
};

// A tag read from a file: a view into the file's text.  A numeric value was
// checked when it was read and is converted again when asked for; the
// value's length, the group code and the line share one word, so that a tag
// takes two: a file has millions of them.  Trivial, so that room for them
// is made without touching it.
struct TagView {
    static constexpr std::size_t max_size = (std::size_t(1) << 24) - 1;  // of a value, in bytes
    static constexpr int max_line = (1 << 29) - 1;

    const char *data;
    std::uint64_t size : 24;
    std::uint64_t code : 11;  // 0..1071: what a file may hold
    std::uint64_t line : 29;  // line of the group code

    // (value, line and code within the limits above)
    static TagView of(std::string_view value, int line, int code) {
        TagView t;
        t.data = value.data();
        t.size = value.size();
        t.code = static_cast<std::uint64_t>(code);
        t.line = static_cast<std::uint64_t>(line);
        return t;
    }
    std::string_view value() const { return {data, static_cast<std::size_t>(size)}; }
    bool is(int c, std::string_view v) const { return static_cast<int>(code) == c && value() == v; }
    double real() const { return real_value(value()); }
    long long integer() const { return integer_value(value()); }
    std::string text() const { return text_value(value()); }
};
inline std::string_view value_of(const TagView &t) { return t.value(); }
inline std::string_view value_of(const Tag &t) { return t.value; }
// An allocator that leaves new elements uninitialised: the reader sizes its
// vector of tags first and fills it from several threads.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U> &) {}
    template <typename U>
    void construct(U *p) { ::new (static_cast<void *>(p)) U; }
    template <typename U, typename... Args>
    void construct(U *p, Args &&...args) { ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...); }
};
using TagViews = std::vector<TagView, UninitializedAllocator<TagView>>;

Tag real_tag(int code, double v);
Tag int_tag(int code, long long v);
// A string tag for bytes, caret-encoded as the file carries them.
Tag text_tag(int code, std::string_view bytes);

using Tags = std::vector<Tag>;

// Caret notation of control bytes in DXF strings: byte 01..1F is written as
// '^' and the byte plus 40 hex ("^J" for a line feed), and a caret itself as
// "^ ".  Decoding also takes "^?" for byte 7F, as other writers put it, and
// leaves any other caret sequence as it stands.
std::string caret_encode(std::string_view bytes);
std::string caret_decode(std::string_view text);

// Reads a whole ASCII DXF text into tags that refer to it.  Lines end with
// LF or CR LF.  On a malformed pair returns false with *error = "line N: what
// was wrong".  A text longer than stretch bytes is read on several threads,
// with the same result.
bool read_tags(std::string_view text, TagViews &out, std::string *error, std::size_t stretch = 1 << 20);

// Appends tags as ASCII DXF lines (CR LF), group codes right-aligned in three
// columns, values as they stand.
class TagWriter {
public:
    explicit TagWriter(std::string &out) : out_(out) {}
    void write(const Tag &tag);
    void write(int code, std::string_view value);
    void write_real(int code, double v);
    void write_int(int code, long long v);
    void write_all(const Tags &tags) { for (const Tag &t : tags) write(t); }

private:
    void code(int c);
    std::string &out_;
};

// The shortest decimal text that reads back as the same double, always with
// a decimal point or an exponent ("0.0", "12.5", "1e+20").
std::string format_real(double v);

}  // namespace cad::dxf

#endif
