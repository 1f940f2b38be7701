// Built-ins over text files: open and close, reading and writing lines and
// characters, and the file argument of princ, prin1 and print.  Files are
// text files as the Windows host has them: a line ends with CR LF when
// written, and when read CR LF (or a lone LF) ends a line and Ctrl+Z ends
// the file.  A file opened for reading is found on the support path, as
// findfile finds it; one opened for writing or appending is named from the
// current folder.  Without a file, read-line and read-char read the
// keyboard and write-line and write-char write the command line.
#include <cstdio>
#include <map>

#include "host/ads.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/interp.h"

namespace cad::lisp {

namespace {

struct OpenFile {
    std::FILE *stream = nullptr;
    bool reading = false;
};

struct FileTable {
    std::map<std::int32_t, OpenFile> open;
    std::int32_t next = 1;
    std::string keyboard;  // what read-char has not yet handed out of the last line typed
    ~FileTable() { close_all(); }
    void close_all()
    {
        for (auto &[number, f] : open)
            std::fclose(f.stream);
        open.clear();
    }
};

FileTable &files()
{
    static FileTable t;
    return t;
}

Ref make_file(std::int32_t number)
{
    auto r = std::make_shared<Value>(Type::File);
    r->integer = number;
    return r;
}

// The open file a descriptor names; a closed one or anything else is refused.
OpenFile &file_arg(const Ref &v, bool reading)
{
    if (!v || v->type != Type::File)
        fail(kBadArgType);
    auto it = files().open.find(v->integer);
    if (it == files().open.end() || it->second.reading != reading)
        fail(kBadArgType);
    return it->second;
}

// Writes text into a file, each line feed as CR LF.
void put_text(OpenFile &f, std::string_view text)
{
    for (char c : text) {
        if (c == '\n')
            std::fputc('\r', f.stream);
        std::fputc(static_cast<unsigned char>(c), f.stream);
    }
}

// The next character of a file as text mode gives it: CR LF as LF, Ctrl+Z
// as the end; EOF at the end.
int get_char(OpenFile &f)
{
    int c = std::fgetc(f.stream);
    if (c == 26) {
        std::fseek(f.stream, 0, SEEK_END);
        return EOF;
    }
    if (c == '\r') {
        int next = std::fgetc(f.stream);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, f.stream);
    }
    return c;
}

// A line typed by the user (spaces kept); a cancel unwinds.
std::string keyboard_line()
{
    Answer a = read_answer(true);
    switch (a.kind) {
    case Answer::Text: return a.text;
    case Answer::Cancel: show_cancel(); fail(kCancelled);
    case Answer::Failed: fail(kCancelled);
    default: return {};
    }
}

Ref b_open(const Args &a)
{
    need_args(a, 2, 2);
    std::string name = as_string(a[0]);
    const std::string &mode = as_string(a[1]);
    if (mode != "r" && mode != "w" && mode != "a")
        fail(kBadArgType);
    std::string path;
    if (mode == "r") {
        char found[ADS_MAX_PATH] = {};
        if (ads_findfile(name.c_str(), found) != RTNORM)
            return nullptr;
        found[ADS_MAX_PATH - 1] = '\0';
        path = found;
    } else {
        for (char &c : name)
            if (c == '\\')
                c = '/';
        path = name;
    }
    if (path.empty())
        return nullptr;
    std::FILE *stream = std::fopen(path.c_str(), mode == "r" ? "rb" : mode == "w" ? "wb" : "ab");
    if (!stream)
        return nullptr;
    FileTable &t = files();
    std::int32_t number = t.next++;
    t.open[number] = {stream, mode == "r"};
    return make_file(number);
}

Ref b_close(const Args &a)
{
    need_args(a, 1, 1);
    if (!a[0] || a[0]->type != Type::File)
        fail(kBadArgType);
    auto it = files().open.find(a[0]->integer);
    if (it == files().open.end())
        fail(kBadArgType);
    std::fclose(it->second.stream);
    files().open.erase(it);
    return nullptr;
}

Ref b_read_line(const Args &a)
{
    need_args(a, 0, 1);
    if (a.empty() || !a[0])
        return make_string(keyboard_line());
    OpenFile &f = file_arg(a[0], true);
    std::string line;
    int c = get_char(f);
    if (c == EOF)
        return nullptr;
    for (; c != EOF && c != '\n'; c = get_char(f))
        line.push_back(static_cast<char>(c));
    return make_string(line);
}

Ref b_read_char(const Args &a)
{
    need_args(a, 0, 1);
    if (a.empty() || !a[0]) {
        std::string &buffer = files().keyboard;
        if (buffer.empty())
            buffer = keyboard_line() + "\n";
        int c = static_cast<unsigned char>(buffer.front());
        buffer.erase(0, 1);
        return make_int(c);
    }
    int c = get_char(file_arg(a[0], true));
    return c == EOF ? nullptr : make_int(c);
}

Ref b_write_line(const Args &a)
{
    need_args(a, 1, 2);
    const std::string &text = as_string(a[0]);
    if (a.size() == 2 && a[1]) {
        OpenFile &f = file_arg(a[1], false);
        put_text(f, text);
        put_text(f, "\n");
    } else {
        write_output("\n" + text);
    }
    return a[0];
}

Ref b_write_char(const Args &a)
{
    need_args(a, 1, 2);
    std::int32_t code = as_int(a[0]);
    std::string one(1, static_cast<char>(code & 0xFF));
    if (a.size() == 2 && a[1])
        put_text(file_arg(a[1], false), one);
    else
        write_output(one);
    return a[0];
}

const Builtin builtins[] = {
    {"OPEN", b_open, nullptr},
    {"CLOSE", b_close, nullptr},
    {"READ-LINE", b_read_line, nullptr},
    {"READ-CHAR", b_read_char, nullptr},
    {"WRITE-LINE", b_write_line, nullptr},
    {"WRITE-CHAR", b_write_char, nullptr},
};

}  // namespace

void install_files() { install(builtins); }

void reset_files()
{
    files().close_all();
    files().next = 1;
    files().keyboard.clear();
}

void write_to(const Ref &file, std::string_view text)
{
    if (!file) {
        write_output(text);
        return;
    }
    put_text(file_arg(file, false), text);
}

}  // namespace cad::lisp
