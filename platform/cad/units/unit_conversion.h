// Conversion between units of measurement, as ads_cvunit and AutoLISP's
// cvunit do it, from a units file: "acad.unt" on the support path, else the
// host's own (units_file_text).
//
// The file, one unit a line (";" starts a comment):
//     names = definition
// names: the unit's spellings separated by commas ("inch, inches, in");
// definition: a product of terms, each a number, a unit defined above (with
// "^n" for a power) or a base quantity in brackets ([length], [mass],
// [time], [temperature], [angle], [current], [amount], [luminosity]),
// joined by "*" (or blanks) and "/"; at its end "+ offset" for a scale
// that does not start at zero.  A value v of the unit is
// (v + offset) × product in the base units:
//     foot, feet, ft = 12 inch
//     fahrenheit = 5/9 kelvin + 459.67
// A unit with an offset is not used in other definitions.  When looked
// up, "sq"/"square" and "cu"/"cubic" before a name take its square and
// cube; names match without regard to case.
#ifndef QX_PLATFORM_CAD_UNITS_UNIT_CONVERSION_H
#define QX_PLATFORM_CAD_UNITS_UNIT_CONVERSION_H

#include <string>
#include <string_view>

#include "host/ads.h"

namespace cad {

// The host's own units file.
std::string_view units_file_text();

// Converts value from one unit to another: RTNORM, or RTERROR when a unit
// is unknown or the two measure different quantities.
int cvunit(double value, const std::string &from, const std::string &to, double *result);

// Checks a units file's text: an empty string, or "line N: what is wrong"
// for its first fault.
std::string check_units_text(std::string_view text);

}  // namespace cad

extern "C" int ads_cvunit(ads_real value, const char *oldunit, const char *newunit, ads_real *result);

#endif
