// Reading .jhf Hershey fonts (hershey.h).
#include "tools/qxfont/hershey.h"

#include <cctype>
#include <cstdlib>

namespace qxfont {

HersheyFont read_hershey(std::string_view text)
{
    HersheyFont font;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string record = lines[i];
        if (record.find_first_not_of(' ') == std::string::npos)
            continue;
        if (record.size() < 8) {
            font.error = "line " + std::to_string(i + 1) + ": a record shorter than its header";
            return font;
        }
        int pairs = std::atoi(record.substr(5, 3).c_str());
        std::size_t need = 8 + 2 * static_cast<std::size_t>(pairs);
        while (record.size() < need && i + 1 < lines.size())
            record += lines[++i];
        if (pairs < 1 || record.size() < need) {
            font.error = "line " + std::to_string(i + 1) + ": a record shorter than its count";
            return font;
        }
        HersheyGlyph g;
        g.left = record[8] - 'R';
        g.right = record[9] - 'R';
        Stroke s;
        for (int p = 1; p < pairs; ++p) {
            char x = record[8 + 2 * p], y = record[9 + 2 * p];
            if (x == ' ' && y == 'R') {
                if (!s.empty())
                    g.strokes.push_back(std::move(s));
                s.clear();
                continue;
            }
            s.push_back({x - 'R', y - 'R'});
        }
        if (!s.empty())
            g.strokes.push_back(std::move(s));
        font.glyphs.push_back(std::move(g));
    }
    return font;
}

}  // namespace qxfont
