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

#include "platform/cad/vars/variable_rows.h"
#include "platform/cad/vars/variables.h"

namespace cad {

namespace {

using K = VarKind;
using S = VarScope;
constexpr bool RO = true;
constexpr bool RW = false;
using namespace rows;

// A real that may not be negative (a radius, a distance, a width).
VarInfo lengths(const char *name, S scope, double initial, short dxf = 0)
{
    return {name, K::Real, scope, RW, dxf, 0, 1e100, false, VarValue::of_real(initial)};
}

VarInfo computed_text(const char *name, VarValue (*compute)())
{
    VarInfo info = row_string(name, S::Session, RO, 0, "");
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
    VarInfo info = row_real(name, S::Session, RO, 0, 0.0);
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
        row_string("CECOLOR", S::Drawing, RW, 0, "BYLAYER"),
        row_string("CELTYPE", S::Drawing, RW, 6, "BYLAYER"),
        row_real("CELTSCALE", S::Drawing, RW, 40, 1.0, true),
        row_short("APERTURE", S::Profile, RW, 0, 10, 1, 50),
        row_short("BLIPMODE", S::Drawing, RW, 70, 0, 0, 1),
        row_short("SNAPMODE", S::Drawing, RW, 0, 0, 0, 1),
        row_short("GRIDMODE", S::Drawing, RW, 0, 0, 0, 1),
        row_short("PICKFIRST", S::Profile, RW, 0, 1, 0, 1),
        // Bit value 1: EXPLODE run by a program takes a selection set.
        row_short("QAFLAGS", S::Session, RW, 0, 0, 0, 32767),
        row_short("PLINETYPE", S::Profile, RW, 0, 2, 0, 2),
        row_real("PLINEWID", S::Drawing, RW, 40, 0.0),
        row_real("CIRCLERAD", S::Session, RW, 0, 0.0),
        row_short("CVPORT", S::Drawing, RW, 0, 2, 1, 32767),
        // What the inquiry commands measured last.
        row_real("DISTANCE", S::Session, RO, 0, 0.0),
        row_real("AREA", S::Session, RO, 0, 0.0),
        row_real("PERIMETER", S::Session, RO, 0, 0.0),
        // The clock, and the drawing's times (a new drawing is made now).
        clock_row("CDATE", calendar_date),
        clock_row("DATE", julian_date),
        clock_row("TDCREATE", start_date),
        clock_row("TDUPDATE", start_date),
        clock_row("TDINDWG", editing_time),
        clock_row("TDUSRTIMER", editing_time),
        // Snap and grid, the UCS icon.
        row_real("SNAPANG", S::Drawing, RW, 0, 0.0),
        row_point2("SNAPUNIT", S::Drawing, RW, 0, 1.0, 1.0),
        row_point2("SNAPBASE", S::Drawing, RW, 0, 0.0, 0.0),
        row_short("SNAPSTYL", S::Drawing, RW, 0, 0, 0, 1),
        row_short("SNAPISOPAIR", S::Drawing, RW, 0, 0, 0, 2),
        row_point2("GRIDUNIT", S::Drawing, RW, 0, 0.0, 0.0),
        row_short("UCSICON", S::Drawing, RW, 0, 1, 0, 3),
        row_short("UCSFOLLOW", S::Drawing, RW, 0, 0, 0, 1),
        row_short("COORDS", S::Profile, RW, 0, 1, 0, 2),
        row_short("DRAGMODE", S::Drawing, RW, 0, 2, 0, 2),
        // The editing commands' settings.
        lengths("FILLETRAD", S::Drawing, 0.5),
        lengths("CHAMFERA", S::Drawing, 0.5),
        lengths("CHAMFERB", S::Drawing, 0.5),
        lengths("CHAMFERC", S::Drawing, 1.0),
        row_real("CHAMFERD", S::Drawing, RW, 0, 0.0),
        row_short("CHAMMODE", S::Session, RW, 0, 0, 0, 1),
        row_real("OFFSETDIST", S::Session, RW, 0, -1.0),
        row_short("TRIMMODE", S::Profile, RW, 0, 1, 0, 1),
        row_short("EDGEMODE", S::Profile, RW, 0, 0, 0, 1),
        row_short("PROJMODE", S::Profile, RW, 0, 1, 0, 2),
        row_short("DELOBJ", S::Drawing, RW, 0, 1, 0, 1),
        row_short("EXPLMODE", S::Drawing, RW, 0, 1, 0, 1),
        // The drawing commands' defaults.
        lengths("TRACEWID", S::Drawing, 0.05),
        row_short("POLYSIDES", S::Session, RW, 0, 4, 3, 1024),
        lengths("DONUTID", S::Session, 0.5),
        lengths("DONUTOD", S::Session, 1.0),
        row_short("PELLIPSE", S::Drawing, RW, 0, 0, 0, 1),
        row_short("SPLFRAME", S::Drawing, RW, 0, 0, 0, 1),
        row_short("SPLINETYPE", S::Drawing, RW, 0, 6, 5, 6),
        row_short("SPLINESEGS", S::Drawing, RW, 0, 8, -32768, 32767),
        row_short("SURFTAB1", S::Drawing, RW, 0, 6, 2, 32766),
        row_short("SURFTAB2", S::Drawing, RW, 0, 6, 2, 32766),
        row_short("SURFU", S::Drawing, RW, 0, 6, 2, 200),
        row_short("SURFV", S::Drawing, RW, 0, 6, 2, 200),
        row_short("SURFTYPE", S::Drawing, RW, 0, 6, 5, 8),
        row_short("ISOLINES", S::Drawing, RW, 0, 4, 0, 2047),
        lengths("SKETCHINC", S::Drawing, 0.1),
        row_short("SKPOLY", S::Drawing, RW, 0, 0, 0, 1),
        row_string("CMLSTYLE", S::Drawing, RW, 0, "STANDARD"),
        row_short("CMLJUST", S::Drawing, RW, 0, 0, 0, 2),
        row_real("CMLSCALE", S::Drawing, RW, 0, 1.0),
        row_string("HPNAME", S::Session, RW, 0, "ANSI31"),
        row_real("HPSCALE", S::Session, RW, 0, 1.0, true),
        row_real("HPANG", S::Session, RW, 0, 0.0),
        row_real("HPSPACE", S::Session, RW, 0, 1.0, true),
        row_short("HPDOUBLE", S::Session, RW, 0, 0, 0, 1),
        row_short("HPBOUND", S::Session, RW, 0, 1, 0, 1),
        // Display and text.
        row_short("TILEMODE", S::Drawing, RW, 0, 1, 0, 1),
        row_short("MAXACTVP", S::Drawing, RW, 0, 16, 2, 48),
        row_short("PSLTSCALE", S::Drawing, RW, 0, 1, 0, 1),
        row_short("VISRETAIN", S::Drawing, RW, 0, 0, 0, 1),
        row_short("TEXTQLTY", S::Drawing, RW, 0, 50, 0, 100),
        row_short("TEXTFILL", S::Drawing, RW, 0, 1, 0, 1),
        row_short("SHADEDGE", S::Drawing, RW, 0, 3, 0, 3),
        row_short("SHADEDIF", S::Drawing, RW, 0, 70, 0, 100),
        row_string("FONTALT", S::Profile, RW, 0, "txt"),
        row_string("FONTMAP", S::Profile, RW, 0, "acad.fmp"),
        row_string("MODEMACRO", S::Session, RW, 0, ""),
        // Selection and grips.
        row_short("PICKADD", S::Profile, RW, 0, 1, 0, 1),
        row_short("PICKAUTO", S::Profile, RW, 0, 1, 0, 1),
        row_short("PICKDRAG", S::Profile, RW, 0, 0, 0, 1),
        row_short("PICKSTYLE", S::Drawing, RW, 0, 1, 0, 3),
        row_short("GRIPS", S::Profile, RW, 0, 1, 0, 1),
        row_short("GRIPBLOCK", S::Profile, RW, 0, 0, 0, 1),
        row_short("GRIPCOLOR", S::Profile, RW, 0, 5, 1, 255),
        row_short("GRIPHOT", S::Profile, RW, 0, 1, 1, 255),
        row_short("GRIPSIZE", S::Profile, RW, 0, 3, 1, 255),
        row_short("SORTENTS", S::Profile, RW, 0, 96, 0, 127),
        row_short("MAXSORT", S::Profile, RW, 0, 200, 0, 32767),
        // The program and its files.
        row_short("SAVETIME", S::Profile, RW, 0, 120, 0, 600),
        row_string("SAVEFILE", S::Profile, RO, 0, "AUTO.SV$"),
        row_string("SAVENAME", S::Session, RO, 0, ""),
        computed_text("LOGINNAME", login_name),
        computed_text("TEMPPREFIX", temp_prefix),
        row_string("NODENAME", S::Profile, RO, 0, "AC$"),
        row_string("MENUNAME", S::Session, RO, 0, "acad"),
        row_short("MENUCTL", S::Profile, RW, 0, 1, 0, 1),
        row_string("MTEXTED", S::Profile, RW, 0, "Internal"),
        row_short("TABMODE", S::Session, RW, 0, 0, 0, 1),
        row_short("XREFCTL", S::Profile, RW, 0, 0, 0, 1),
        row_short("AUDITCTL", S::Profile, RW, 0, 0, 0, 1),
        row_short("SCREENMODE", S::Session, RO, 0, 3, 0, 3),
        row_short("HANDLES", S::Drawing, RO, 0, 1, 0, 1),
        // Dimensions, as the STANDARD dimension style of a new drawing has them.
        lengths("DIMSCALE", S::Drawing, 1.0, 40),
        lengths("DIMASZ", S::Drawing, 0.18, 40),
        lengths("DIMEXO", S::Drawing, 0.0625, 40),
        lengths("DIMDLI", S::Drawing, 0.38, 40),
        lengths("DIMEXE", S::Drawing, 0.18, 40),
        row_real("DIMTP", S::Drawing, RW, 40, 0.0),
        row_real("DIMTM", S::Drawing, RW, 40, 0.0),
        row_real("DIMTXT", S::Drawing, RW, 40, 0.18, true),
        row_real("DIMCEN", S::Drawing, RW, 40, 0.09),
        lengths("DIMTSZ", S::Drawing, 0.0, 40),
        row_short("DIMTOL", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMLIM", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMTIH", S::Drawing, RW, 70, 1, 0, 1),
        row_short("DIMTOH", S::Drawing, RW, 70, 1, 0, 1),
        row_short("DIMSE1", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMSE2", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMTAD", S::Drawing, RW, 70, 0, 0, 3),
        row_short("DIMASO", S::Drawing, RW, 70, 1, 0, 1),
        row_short("DIMSHO", S::Drawing, RW, 70, 1, 0, 1),
        row_string("DIMPOST", S::Drawing, RW, 1, ""),
        row_string("DIMAPOST", S::Drawing, RW, 1, ""),
        row_short("DIMALT", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMALTD", S::Drawing, RW, 70, 2, 0, 8),
        row_real("DIMALTF", S::Drawing, RW, 40, 25.4, true),
        row_real("DIMLFAC", S::Drawing, RW, 40, 1.0),
        row_short("DIMTOFL", S::Drawing, RW, 70, 0, 0, 1),
        row_real("DIMTVP", S::Drawing, RW, 40, 0.0),
        row_short("DIMTIX", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMSOXD", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMSAH", S::Drawing, RW, 70, 0, 0, 1),
        row_string("DIMBLK", S::Drawing, RW, 1, ""),
        row_string("DIMBLK1", S::Drawing, RW, 1, ""),
        row_string("DIMBLK2", S::Drawing, RW, 1, ""),
        row_string("DIMSTYLE", S::Drawing, RO, 2, "STANDARD"),
        row_short("DIMCLRD", S::Drawing, RW, 70, 0, 0, 256),
        row_short("DIMCLRE", S::Drawing, RW, 70, 0, 0, 256),
        row_short("DIMCLRT", S::Drawing, RW, 70, 0, 0, 256),
        row_real("DIMTFAC", S::Drawing, RW, 40, 1.0, true),
        row_real("DIMGAP", S::Drawing, RW, 40, 0.09),
        row_short("DIMJUST", S::Drawing, RW, 70, 0, 0, 4),
        row_short("DIMSD1", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMSD2", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMTOLJ", S::Drawing, RW, 70, 1, 0, 2),
        row_short("DIMTZIN", S::Drawing, RW, 70, 0, 0, 15),
        row_short("DIMALTZ", S::Drawing, RW, 70, 0, 0, 15),
        row_short("DIMALTTZ", S::Drawing, RW, 70, 0, 0, 15),
        row_short("DIMFIT", S::Drawing, RW, 70, 3, 0, 5),
        row_short("DIMUPT", S::Drawing, RW, 70, 0, 0, 1),
        row_short("DIMUNIT", S::Drawing, RW, 70, 2, 1, 7),
        row_short("DIMDEC", S::Drawing, RW, 70, 4, 0, 8),
        row_short("DIMTDEC", S::Drawing, RW, 70, 4, 0, 8),
        row_short("DIMALTU", S::Drawing, RW, 70, 2, 1, 7),
        row_short("DIMALTTD", S::Drawing, RW, 70, 2, 0, 8),
        row_string("DIMTXSTY", S::Drawing, RW, 7, "STANDARD"),
        row_short("DIMAUNIT", S::Drawing, RW, 70, 0, 0, 4),
        lengths("DIMRND", S::Drawing, 0.0, 40),
    };
}

}  // namespace cad
