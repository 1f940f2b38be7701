// Encoding strokes as shape bytes (glyph_encoder.h).
#include "tools/qxfont/glyph_encoder.h"

#include <cstdlib>

namespace qxfont {

namespace {

constexpr int dir_x[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
constexpr int dir_y[16] = {0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1};

// The vector byte of a displacement, or 0 when none draws it.
unsigned char vector_byte(Step d)
{
    for (int k = 0; k < 16; ++k) {
        // Directions on the square, in half units: length L moves L * dir / 2.
        int lx = dir_x[k] ? 2 * d.x / dir_x[k] : 0, ly = dir_y[k] ? 2 * d.y / dir_y[k] : 0;
        int len = dir_x[k] ? lx : ly;
        if (len < 1 || len > 15)
            continue;
        if (len * dir_x[k] == 2 * d.x && len * dir_y[k] == 2 * d.y)
            return static_cast<unsigned char>(len << 4 | k);
    }
    return 0;
}

class Writer {
public:
    std::string out;

    void code(int c) { out += static_cast<char>(c & 0xFF); }

    // Moves by d, split into displacements a signed byte can hold.
    void move(Step d)
    {
        while (d.x != 0 || d.y != 0) {
            Step part{clamp(d.x), clamp(d.y)};
            run_.push_back(part);
            d.x -= part.x;
            d.y -= part.y;
        }
    }

    // Writes the displacements gathered since the last flush.
    void flush()
    {
        std::size_t i = 0;
        while (i < run_.size()) {
            // A stretch of vector bytes is worth leaving a run for when it
            // is at least three long, or stands alone.
            std::size_t j = i;
            while (j < run_.size() && vector_byte(run_[j]))
                ++j;
            if (j > i && (j - i >= 3 || i == 0 || j == run_.size())) {
                for (; i < j; ++i)
                    code(vector_byte(run_[i]));
                continue;
            }
            std::size_t k = i;
            while (k < run_.size()) {
                std::size_t m = k;
                while (m < run_.size() && vector_byte(run_[m]))
                    ++m;
                if (m > k && (m - k >= 3 || m == run_.size()))
                    break;
                k = m > k ? m : k + 1;
            }
            if (k - i == 1) {
                code(8), code(run_[i].x), code(run_[i].y);
            } else {
                code(9);
                for (; i < k; ++i)
                    code(run_[i].x), code(run_[i].y);
                code(0), code(0);
            }
            i = k;
        }
        run_.clear();
    }

private:
    std::vector<Step> run_;
    static int clamp(int v) { return v > 127 ? 127 : v < -127 ? -127 : v; }
};

}  // namespace

std::string encode_glyph(const GlyphDraft &g)
{
    Writer w;
    Step at{0, 0};
    bool down = true;
    auto pen = [&](bool d) {
        if (d != down) {
            w.flush();
            w.code(d ? 1 : 2);
            down = d;
        }
    };
    if (g.vertical_in) {
        pen(false);
        w.code(14);
        w.code(8), w.code(g.vertical_in->x), w.code(g.vertical_in->y);
    }
    if (g.divisor > 1) {
        w.code(3);
        w.code(g.divisor);
    }
    for (const Stroke &s : g.strokes) {
        if (s.size() < 2)
            continue;
        pen(false);
        w.move({s[0].x - at.x, s[0].y - at.y});
        at = s[0];
        pen(true);
        for (std::size_t i = 1; i < s.size(); ++i) {
            w.move({s[i].x - at.x, s[i].y - at.y});
            at = s[i];
        }
    }
    pen(false);
    w.move({g.end.x - at.x, g.end.y - at.y});
    w.flush();
    if (g.divisor > 1) {
        w.code(4);
        w.code(g.divisor);
    }
    if (g.vertical_out) {
        w.code(14);
        w.code(8), w.code(g.vertical_out->x), w.code(g.vertical_out->y);
    }
    w.code(0);
    return w.out;
}

}  // namespace qxfont
