// WinHelp over help files of our own text format:
//
//     ; lines before the first topic, and lines starting with ';', are comments
//     #topic 11 Typing Arabic text
//     The text of topic 11, up to the next "#topic" line.
//
// A topic line is "#topic", blanks, the help context number, and the title
// after the blanks that follow it.  A topic's text is its lines joined by
// line feeds, without its leading and trailing blank lines.  A request for a context
// shows that topic ("\n[help] Title\ntext\n") on the output sink; every
// request is recorded.
#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/win/machine.h"
#include "platform/win/win_state.h"

namespace win {
namespace {

struct Topic {
    unsigned long long context = 0;
    std::string title;
};

// The topic a line opens, if it is a topic line.
std::optional<Topic> topic_line(std::string_view line)
{
    constexpr std::string_view tag = "#topic";
    if (line.substr(0, tag.size()) != tag)
        return std::nullopt;
    std::size_t i = tag.size();
    if (i >= line.size() || (line[i] != ' ' && line[i] != '\t'))
        return std::nullopt;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i])))
        return std::nullopt;
    Topic t;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        const unsigned digit = static_cast<unsigned>(line[i] - '0');
        if (t.context > (~0ULL - digit) / 10)
            return std::nullopt;  // no context number is this large
        t.context = t.context * 10 + digit;
    }
    if (i < line.size() && line[i] != ' ' && line[i] != '\t')
        return std::nullopt;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    t.title = std::string(line.substr(i));
    return t;
}

// Which topic a request asks for: one by its context number, by its title
// (a keyword: the whole title, or only its start), or the file's first.
struct Wanted {
    enum Kind { Context, Key, PartialKey, First } kind = Context;
    unsigned long long context = 0;
    std::string key;
    bool matches(const Topic &t) const
    {
        auto lower = [](std::string s) {
            for (char &c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        switch (kind) {
        case Context: return t.context == context;
        case Key: return lower(t.title) == lower(key);
        case PartialKey: return !key.empty() && lower(t.title).rfind(lower(key), 0) == 0;
        case First: return true;
        }
        return false;
    }
};

// Shows the topic of the help file a request asks for; false when the file
// cannot be opened or has no such topic.
bool show_topic(const std::string &file, const Wanted &wanted)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    std::optional<Topic> found;
    std::vector<std::string> lines;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (auto topic = topic_line(line)) {
            if (found)
                break;
            if (wanted.matches(*topic))
                found = std::move(topic);
            continue;
        }
        if (found && (line.empty() || line.front() != ';'))
            lines.push_back(line);
    }
    if (!found)
        return false;
    auto blank = [](const std::string &l) { return l.find_first_not_of(" \t") == std::string::npos; };
    std::size_t first = 0, last = lines.size();
    while (first < last && blank(lines[first]))
        ++first;
    while (last > first && blank(lines[last - 1]))
        --last;
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first)
            text.push_back('\n');
        text.append(lines[i]);
    }
    show("\n[help] " + found->title + "\n" + text + "\n");
    return true;
}

}  // namespace

const std::vector<std::string> &help_requests()
{
    return machine().help_requests;
}

}  // namespace win

namespace {

// Records a request, and shows it on the output sink with the help file's
// name alone, so that what a person sees does not depend on where the
// product is installed.
void record(const std::string &request, const std::string &shown)
{
    win::machine().help_requests.push_back(request);
    win::show("\n[help request] " + shown + "\n");
}

std::string file_name(const std::string &path)
{
    std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

extern "C" BOOL WinHelpA(HWND /*window*/, LPCSTR help_file, UINT command, ULONG_PTR data)
{
    const std::string file = help_file ? help_file : "";
    switch (command) {
    case HELP_CONTEXT:
        record("HELP_CONTEXT " + file + " " + std::to_string(data),
               "HELP_CONTEXT " + file_name(file) + " " + std::to_string(data));
        return win::show_topic(file, {win::Wanted::Context, data, {}}) ? TRUE : FALSE;
    case HELP_CONTENTS:
        record("HELP_CONTENTS " + file, "HELP_CONTENTS " + file_name(file));
        return win::show_topic(file, {win::Wanted::First, 0, {}}) ? TRUE : FALSE;
    case HELP_KEY:
    case HELP_PARTIALKEY: {
        const std::string key = data ? reinterpret_cast<const char *>(data) : "";
        const char *name = command == HELP_KEY ? "HELP_KEY " : "HELP_PARTIALKEY ";
        record(name + file + " " + key, name + file_name(file) + " " + key);
        win::Wanted w{command == HELP_KEY ? win::Wanted::Key : win::Wanted::PartialKey, 0, key};
        return win::show_topic(file, w) ? TRUE : FALSE;
    }
    case HELP_QUIT:
        record("HELP_QUIT", "HELP_QUIT");
        return TRUE;
    default:
        record("WinHelp " + std::to_string(command) + " " + file,
               "WinHelp " + std::to_string(command) + " " + file_name(file));
        return FALSE;
    }
}
