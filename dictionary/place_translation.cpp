// Where a translation goes: the Latin text's box, measured by the host,
// gives the shift along the baseline (from the text's starting end to its
// other end) and, for a text added below, the shift across it by 1.15 box
// heights, each in the text's own frame for its generation flags.
#include <cmath>

#include "dictionary/translation.h"
#include "host/host_routines.h"

namespace {

struct Corners {
    ads_point lower_left, lower_right, upper_right, upper_left;
};

double real_group(resbuf *list, short code)
{
    resbuf *g = find_group_code(list, code);
    return g ? g->resval.rreal : 0.0;
}

int short_group(resbuf *list, short code)
{
    resbuf *g = find_group_code(list, code);
    return g ? g->resval.rint : 0;
}

void move(resbuf *point, const ads_point from, const ads_point to, double factor)
{
    if (!point)
        return;
    ads_polar(point->resval.rpoint, ads_angle(from, to), factor * ads_distance(from, to),
              point->resval.rpoint);
}

}  // namespace

bool place_translation(struct resbuf *list, const char *meaning, int status)
{
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
    ads_textbox(list, p1, p2);  // while group 1 still holds the Latin text
    resbuf *insertion = find_group_code(list, 10);
    resbuf *alignment = find_group_code(list, 11);
    resbuf *text = find_group_code(list, 1);
    if (!insertion || !text)
        return false;
    const double angle = real_group(list, 50);
    const int flags = short_group(list, 71) & 6;
    const int horizontal = short_group(list, 72), vertical = short_group(list, 73);

    const double x = insertion->resval.rpoint[X], y = insertion->resval.rpoint[Y];
    const double c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](double u, double v, ads_point out) {
        out[X] = x + u * c - v * s;
        out[Y] = y + u * s + v * c;
        out[Z] = 0.0;
    };
    Corners box;
    corner(p1[X], p1[Y], box.lower_left);
    corner(p2[X], p1[Y], box.lower_right);
    corner(p2[X], p2[Y], box.upper_right);
    corner(p1[X], p2[Y], box.upper_left);

    acad_free(text->resval.rstring);
    text->resval.rstring = acad__strdup(meaning);
    if (!text->resval.rstring)
        return false;

    // Along the baseline, from the end the text starts at to the other.
    const double *from = box.lower_left, *to = box.lower_right;
    switch (flags) {
    case 2: from = box.lower_right; to = box.lower_left; break;
    case 4: from = box.upper_left; to = box.upper_right; break;
    case 6: from = box.upper_right; to = box.upper_left; break;
    default: break;
    }
    move(insertion, from, to, 1.0);
    if (horizontal == 0 && vertical != 0)
        move(alignment, from, to, 1.0);

    if (status == append_status) {
        // Across the baseline, away from the text's top.
        switch (flags) {
        case 2: from = box.upper_left; to = box.lower_left; break;
        case 4: from = box.lower_right; to = box.upper_right; break;
        case 6: from = box.lower_left; to = box.upper_left; break;
        default: from = box.upper_right; to = box.lower_right; break;
        }
        move(insertion, from, to, 1.15);
        if (horizontal != 0 || vertical != 0)
            move(alignment, from, to, 1.15);
    }
    return true;
}
