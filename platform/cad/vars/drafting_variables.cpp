// The drafting variables: the current colour and linetype new entities
// take, the drawing aids (aperture, blips, snap and grid, pick first), the
// clock (CDATE, DATE, the drawing's times), what the inquiry commands
// measured last (DISTANCE, AREA, PERIMETER), the settings and defaults of
// the drawing and editing commands (CIRCLERAD, PLINEWID, FILLETRAD,
// POLYSIDES, the hatch pattern ...), selection and grips, the program's
// files and names, the viewport, and the dimension variables with their R14
// defaults.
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

// A real that may not be negative (a radius, a distance, a width).
VarInfo lengths(const char *name, S scope, double initial, short dxf = 0)
{
    return {name, K::Real, scope, RW, dxf, 0, 1e100, false, VarValue::of_real(initial)};
}

VarInfo points(const char *name, S scope, double x, double y)
{
    return {name, K::Point2, scope, RW, 0, 0, 0, false, VarValue::of_point2(x, y)};
}

VarInfo computed_text(const char *name, VarValue (*compute)())
{
    VarInfo info = text(name, S::Session, RO, 0, "");
    info.computed = compute;
    return info;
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

// The Julian date when the host started, when its new drawing was made.
VarValue start_date()
{
    static const VarValue start = julian_date();
    return start;
}

// The time spent in the drawing, in days, from the host's start.
VarValue editing_time()
{
    static const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return VarValue::of_real(spent.count() / 86400.0);
}

// The user's name, as Windows gives it at login.
VarValue login_name()
{
    for (const char *name : {"USER", "LOGNAME", "USERNAME"})
        if (const char *v = std::getenv(name); v && *v)
            return VarValue::of_string(v);
    return VarValue::of_string("user");
}

// The folder for temporary files, ending in a separator, where programs
// write their scratch files.
VarValue temp_prefix()
{
    std::string dir;
    if (const char *v = std::getenv("TMPDIR"); v && *v)
        dir = v;
    else
        dir = "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return VarValue::of_string(dir);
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
        // The clock, and the drawing's times (a new drawing is made now).
        clock_row("CDATE", calendar_date),
        clock_row("DATE", julian_date),
        clock_row("TDCREATE", start_date),
        clock_row("TDUPDATE", start_date),
        clock_row("TDINDWG", editing_time),
        clock_row("TDUSRTIMER", editing_time),
        // Snap and grid, the UCS icon.
        reals("SNAPANG", S::Drawing, RW, 0, 0.0),
        points("SNAPUNIT", S::Drawing, 1.0, 1.0),
        points("SNAPBASE", S::Drawing, 0.0, 0.0),
        shorts("SNAPSTYL", S::Drawing, RW, 0, 0, 0, 1),
        shorts("SNAPISOPAIR", S::Drawing, RW, 0, 0, 0, 2),
        points("GRIDUNIT", S::Drawing, 0.0, 0.0),
        shorts("UCSICON", S::Drawing, RW, 0, 1, 0, 3),
        shorts("UCSFOLLOW", S::Drawing, RW, 0, 0, 0, 1),
        shorts("COORDS", S::Profile, RW, 0, 1, 0, 2),
        shorts("DRAGMODE", S::Drawing, RW, 0, 2, 0, 2),
        // The editing commands' settings.
        lengths("FILLETRAD", S::Drawing, 0.5),
        lengths("CHAMFERA", S::Drawing, 0.5),
        lengths("CHAMFERB", S::Drawing, 0.5),
        lengths("CHAMFERC", S::Drawing, 1.0),
        reals("CHAMFERD", S::Drawing, RW, 0, 0.0),
        shorts("CHAMMODE", S::Session, RW, 0, 0, 0, 1),
        reals("OFFSETDIST", S::Session, RW, 0, -1.0),
        shorts("TRIMMODE", S::Profile, RW, 0, 1, 0, 1),
        shorts("EDGEMODE", S::Profile, RW, 0, 0, 0, 1),
        shorts("PROJMODE", S::Profile, RW, 0, 1, 0, 2),
        shorts("DELOBJ", S::Drawing, RW, 0, 1, 0, 1),
        shorts("EXPLMODE", S::Drawing, RW, 0, 1, 0, 1),
        // The drawing commands' defaults.
        lengths("TRACEWID", S::Drawing, 0.05),
        shorts("POLYSIDES", S::Session, RW, 0, 4, 3, 1024),
        lengths("DONUTID", S::Session, 0.5),
        lengths("DONUTOD", S::Session, 1.0),
        shorts("PELLIPSE", S::Drawing, RW, 0, 0, 0, 1),
        shorts("SPLFRAME", S::Drawing, RW, 0, 0, 0, 1),
        shorts("SPLINETYPE", S::Drawing, RW, 0, 6, 5, 6),
        shorts("SPLINESEGS", S::Drawing, RW, 0, 8, -32768, 32767),
        shorts("SURFTAB1", S::Drawing, RW, 0, 6, 2, 32766),
        shorts("SURFTAB2", S::Drawing, RW, 0, 6, 2, 32766),
        shorts("SURFU", S::Drawing, RW, 0, 6, 2, 200),
        shorts("SURFV", S::Drawing, RW, 0, 6, 2, 200),
        shorts("SURFTYPE", S::Drawing, RW, 0, 6, 5, 8),
        shorts("ISOLINES", S::Drawing, RW, 0, 4, 0, 2047),
        lengths("SKETCHINC", S::Drawing, 0.1),
        shorts("SKPOLY", S::Drawing, RW, 0, 0, 0, 1),
        text("CMLSTYLE", S::Drawing, RW, 0, "STANDARD"),
        shorts("CMLJUST", S::Drawing, RW, 0, 0, 0, 2),
        reals("CMLSCALE", S::Drawing, RW, 0, 1.0),
        text("HPNAME", S::Session, RW, 0, "ANSI31"),
        reals("HPSCALE", S::Session, RW, 0, 1.0, true),
        reals("HPANG", S::Session, RW, 0, 0.0),
        reals("HPSPACE", S::Session, RW, 0, 1.0, true),
        shorts("HPDOUBLE", S::Session, RW, 0, 0, 0, 1),
        shorts("HPBOUND", S::Session, RW, 0, 1, 0, 1),
        // Display and text.
        shorts("TILEMODE", S::Drawing, RW, 0, 1, 0, 1),
        shorts("MAXACTVP", S::Drawing, RW, 0, 16, 2, 48),
        shorts("PSLTSCALE", S::Drawing, RW, 0, 1, 0, 1),
        shorts("VISRETAIN", S::Drawing, RW, 0, 0, 0, 1),
        shorts("TEXTQLTY", S::Drawing, RW, 0, 50, 0, 100),
        shorts("TEXTFILL", S::Drawing, RW, 0, 1, 0, 1),
        shorts("SHADEDGE", S::Drawing, RW, 0, 3, 0, 3),
        shorts("SHADEDIF", S::Drawing, RW, 0, 70, 0, 100),
        text("FONTALT", S::Profile, RW, 0, "txt"),
        text("FONTMAP", S::Profile, RW, 0, "acad.fmp"),
        text("MODEMACRO", S::Session, RW, 0, ""),
        // Selection and grips.
        shorts("PICKADD", S::Profile, RW, 0, 1, 0, 1),
        shorts("PICKAUTO", S::Profile, RW, 0, 1, 0, 1),
        shorts("PICKDRAG", S::Profile, RW, 0, 0, 0, 1),
        shorts("PICKSTYLE", S::Drawing, RW, 0, 1, 0, 3),
        shorts("GRIPS", S::Profile, RW, 0, 1, 0, 1),
        shorts("GRIPBLOCK", S::Profile, RW, 0, 0, 0, 1),
        shorts("GRIPCOLOR", S::Profile, RW, 0, 5, 1, 255),
        shorts("GRIPHOT", S::Profile, RW, 0, 1, 1, 255),
        shorts("GRIPSIZE", S::Profile, RW, 0, 3, 1, 255),
        shorts("SORTENTS", S::Profile, RW, 0, 96, 0, 127),
        shorts("MAXSORT", S::Profile, RW, 0, 200, 0, 32767),
        // The program and its files.
        shorts("SAVETIME", S::Profile, RW, 0, 120, 0, 600),
        text("SAVEFILE", S::Profile, RO, 0, "AUTO.SV$"),
        text("SAVENAME", S::Session, RO, 0, ""),
        computed_text("LOGINNAME", login_name),
        computed_text("TEMPPREFIX", temp_prefix),
        text("NODENAME", S::Profile, RO, 0, "AC$"),
        text("MENUNAME", S::Session, RO, 0, "acad"),
        shorts("MENUCTL", S::Profile, RW, 0, 1, 0, 1),
        text("MTEXTED", S::Profile, RW, 0, "Internal"),
        shorts("TABMODE", S::Session, RW, 0, 0, 0, 1),
        shorts("XREFCTL", S::Profile, RW, 0, 0, 0, 1),
        shorts("AUDITCTL", S::Profile, RW, 0, 0, 0, 1),
        shorts("SCREENMODE", S::Session, RO, 0, 3, 0, 3),
        shorts("HANDLES", S::Drawing, RO, 0, 1, 0, 1),
        // Dimensions, as the STANDARD dimension style of a new drawing has them.
        lengths("DIMSCALE", S::Drawing, 1.0, 40),
        lengths("DIMASZ", S::Drawing, 0.18, 40),
        lengths("DIMEXO", S::Drawing, 0.0625, 40),
        lengths("DIMDLI", S::Drawing, 0.38, 40),
        lengths("DIMEXE", S::Drawing, 0.18, 40),
        reals("DIMTP", S::Drawing, RW, 40, 0.0),
        reals("DIMTM", S::Drawing, RW, 40, 0.0),
        reals("DIMTXT", S::Drawing, RW, 40, 0.18, true),
        reals("DIMCEN", S::Drawing, RW, 40, 0.09),
        lengths("DIMTSZ", S::Drawing, 0.0, 40),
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
        reals("DIMALTF", S::Drawing, RW, 40, 25.4, true),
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
        reals("DIMTFAC", S::Drawing, RW, 40, 1.0, true),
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
        lengths("DIMRND", S::Drawing, 0.0, 40),
    };
}

}  // namespace cad
