// The drafting variables: the current colour and linetype new entities
// take, the drawing aids (aperture, blips, snap, pick first), the clock
// (CDATE, DATE), what the inquiry commands measured last (DISTANCE, AREA,
// PERIMETER), the defaults of the drawing commands (CIRCLERAD, PLINEWID),
// the viewport, and the dimension variables with their R14 defaults.
//
// The clock is the machine's, or when QALAMIX_CLOCK holds a time written
// "YYYY-MM-DD HH:MM:SS" that fixed time, so that a script's transcript is
// the same from run to run.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/cad/vars/variables.h"

namespace cad {

namespace {

using K = VarKind;
using S = VarScope;
constexpr bool RO = true;
constexpr bool RW = false;

VarInfo shorts(const char *name, S scope, bool ro, short dxf, short initial, double lo = 0, double hi = 0)
{
    return {name, K::Short, scope, ro, dxf, lo, hi, false, VarValue::of_short(initial)};
}

VarInfo reals(const char *name, S scope, bool ro, short dxf, double initial, bool positive = false)
{
    return {name, K::Real, scope, ro, dxf, 0, 0, positive, VarValue::of_real(initial)};
}

VarInfo text(const char *name, S scope, bool ro, short dxf, const char *initial)
{
    return {name, K::String, scope, ro, dxf, 0, 0, false, VarValue::of_string(initial)};
}

// The local time of the clock, to the millisecond.
struct Clock {
    std::tm tm{};
    int msec = 0;
};

Clock now()
{
    Clock c;
    if (const char *fixed = std::getenv("QALAMIX_CLOCK")) {
        int y, mo, d, h = 0, mi = 0, s = 0;
        if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3) {
            c.tm.tm_year = y - 1900;
            c.tm.tm_mon = mo - 1;
            c.tm.tm_mday = d;
            c.tm.tm_hour = h;
            c.tm.tm_min = mi;
            c.tm.tm_sec = s;
            return c;
        }
    }
    auto t = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    localtime_r(&secs, &c.tm);
    c.msec = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000);
    return c;
}

// CDATE: YYYYMMDD.HHMMSSmmm as a real.
VarValue calendar_date()
{
    Clock c = now();
    double date = (c.tm.tm_year + 1900) * 10000.0 + (c.tm.tm_mon + 1) * 100.0 + c.tm.tm_mday;
    double time = c.tm.tm_hour * 1e-2 + c.tm.tm_min * 1e-4 + c.tm.tm_sec * 1e-6 + c.msec * 1e-9;
    return VarValue::of_real(date + time);
}

// DATE: the Julian day number with the fraction of the day gone since
// midnight.
VarValue julian_date()
{
    Clock c = now();
    long y = c.tm.tm_year + 1900, m = c.tm.tm_mon + 1, d = c.tm.tm_mday;
    long a = (14 - m) / 12;
    long yy = y + 4800 - a, mm = m + 12 * a - 3;
    long day = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    double fraction = (c.tm.tm_hour * 3600.0 + c.tm.tm_min * 60.0 + c.tm.tm_sec + c.msec / 1000.0) / 86400.0;
    return VarValue::of_real(static_cast<double>(day) + fraction);
}

VarInfo clock_row(const char *name, VarValue (*compute)())
{
    VarInfo info = reals(name, S::Session, RO, 0, 0.0);
    info.computed = compute;
    return info;
}

}  // namespace

std::vector<VarInfo> drafting_rows()
{
    return {
        // New entities and the drawing aids.
        text("CECOLOR", S::Drawing, RW, 0, "BYLAYER"),
        text("CELTYPE", S::Drawing, RW, 6, "BYLAYER"),
        reals("CELTSCALE", S::Drawing, RW, 40, 1.0, true),
        shorts("APERTURE", S::Profile, RW, 0, 10, 1, 50),
        shorts("BLIPMODE", S::Drawing, RW, 70, 0, 0, 1),
        shorts("SNAPMODE", S::Drawing, RW, 0, 0, 0, 1),
        shorts("GRIDMODE", S::Drawing, RW, 0, 0, 0, 1),
        shorts("PICKFIRST", S::Profile, RW, 0, 1, 0, 1),
        // Bit value 1: EXPLODE run by a program takes a selection set.
        shorts("QAFLAGS", S::Session, RW, 0, 0, 0, 32767),
        shorts("PLINETYPE", S::Profile, RW, 0, 2, 0, 2),
        reals("PLINEWID", S::Drawing, RW, 40, 0.0),
        reals("CIRCLERAD", S::Session, RW, 0, 0.0),
        shorts("CVPORT", S::Drawing, RW, 0, 2, 1, 32767),
        // What the inquiry commands measured last.
        reals("DISTANCE", S::Session, RO, 0, 0.0),
        reals("AREA", S::Session, RO, 0, 0.0),
        reals("PERIMETER", S::Session, RO, 0, 0.0),
        // The clock.
        clock_row("CDATE", calendar_date),
        clock_row("DATE", julian_date),
        // Dimensions, as the STANDARD dimension style of a new drawing has them.
        reals("DIMSCALE", S::Drawing, RW, 40, 1.0),
        reals("DIMASZ", S::Drawing, RW, 40, 0.18),
        reals("DIMEXO", S::Drawing, RW, 40, 0.0625),
        reals("DIMDLI", S::Drawing, RW, 40, 0.38),
        reals("DIMEXE", S::Drawing, RW, 40, 0.18),
        reals("DIMTP", S::Drawing, RW, 40, 0.0),
        reals("DIMTM", S::Drawing, RW, 40, 0.0),
        reals("DIMTXT", S::Drawing, RW, 40, 0.18),
        reals("DIMCEN", S::Drawing, RW, 40, 0.09),
        reals("DIMTSZ", S::Drawing, RW, 40, 0.0),
        shorts("DIMTOL", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMLIM", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMTIH", S::Drawing, RW, 70, 1, 0, 1),
        shorts("DIMTOH", S::Drawing, RW, 70, 1, 0, 1),
        shorts("DIMSE1", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMSE2", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMTAD", S::Drawing, RW, 70, 0, 0, 3),
        shorts("DIMASO", S::Drawing, RW, 70, 1, 0, 1),
        shorts("DIMSHO", S::Drawing, RW, 70, 1, 0, 1),
        text("DIMPOST", S::Drawing, RW, 1, ""),
        text("DIMAPOST", S::Drawing, RW, 1, ""),
        shorts("DIMALT", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMALTD", S::Drawing, RW, 70, 2, 0, 8),
        reals("DIMALTF", S::Drawing, RW, 40, 25.4),
        reals("DIMLFAC", S::Drawing, RW, 40, 1.0),
        shorts("DIMTOFL", S::Drawing, RW, 70, 0, 0, 1),
        reals("DIMTVP", S::Drawing, RW, 40, 0.0),
        shorts("DIMTIX", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMSOXD", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMSAH", S::Drawing, RW, 70, 0, 0, 1),
        text("DIMBLK", S::Drawing, RW, 1, ""),
        text("DIMBLK1", S::Drawing, RW, 1, ""),
        text("DIMBLK2", S::Drawing, RW, 1, ""),
        text("DIMSTYLE", S::Drawing, RO, 2, "STANDARD"),
        shorts("DIMCLRD", S::Drawing, RW, 70, 0, 0, 256),
        shorts("DIMCLRE", S::Drawing, RW, 70, 0, 0, 256),
        shorts("DIMCLRT", S::Drawing, RW, 70, 0, 0, 256),
        reals("DIMTFAC", S::Drawing, RW, 40, 1.0),
        reals("DIMGAP", S::Drawing, RW, 40, 0.09),
        shorts("DIMJUST", S::Drawing, RW, 70, 0, 0, 4),
        shorts("DIMSD1", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMSD2", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMTOLJ", S::Drawing, RW, 70, 1, 0, 2),
        shorts("DIMTZIN", S::Drawing, RW, 70, 0, 0, 15),
        shorts("DIMALTZ", S::Drawing, RW, 70, 0, 0, 15),
        shorts("DIMALTTZ", S::Drawing, RW, 70, 0, 0, 15),
        shorts("DIMFIT", S::Drawing, RW, 70, 3, 0, 5),
        shorts("DIMUPT", S::Drawing, RW, 70, 0, 0, 1),
        shorts("DIMUNIT", S::Drawing, RW, 70, 2, 1, 7),
        shorts("DIMDEC", S::Drawing, RW, 70, 4, 0, 8),
        shorts("DIMTDEC", S::Drawing, RW, 70, 4, 0, 8),
        shorts("DIMALTU", S::Drawing, RW, 70, 2, 1, 7),
        shorts("DIMALTTD", S::Drawing, RW, 70, 2, 0, 8),
        text("DIMTXSTY", S::Drawing, RW, 7, "STANDARD"),
        shorts("DIMAUNIT", S::Drawing, RW, 70, 0, 0, 4),
        reals("DIMRND", S::Drawing, RW, 40, 0.0),
    };
}

}  // namespace cad
