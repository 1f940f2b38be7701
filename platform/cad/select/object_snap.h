// Object snaps: the point of an entity near a picked point that a snap mode
// asks for (its end, middle, centre, an intersection ...), as ads_osnap and
// AutoLISP's osnap find it.  The entities looked at are those that pass
// within the aperture of the point (APERTURE drawing units either side, as
// PICKBOX measures the pick box); of every point the modes give on them,
// the one nearest the picked point wins.  Intersections must lie within the
// aperture themselves; perpendicular and tangent points are taken from the
// last point (LASTPOINT).
//
// Modes, written as a comma-separated list of their names or the first
// three letters or more of them: ENDpoint, MIDpoint, CENter, NODe,
// QUAdrant, INTersection, INSertion, PERpendicular, TANgent, NEArest,
// QUIck, APParent intersection (taken as an intersection) and NONe.
#ifndef QX_PLATFORM_CAD_SELECT_OBJECT_SNAP_H
#define QX_PLATFORM_CAD_SELECT_OBJECT_SNAP_H

#include <array>
#include <optional>
#include <string_view>

#include "host/ads.h"

namespace cad {

// The OSMODE bits of a mode list (1 END, 2 MID, 4 CEN, 8 NOD, 16 QUA,
// 32 INT, 64 INS, 128 PER, 256 TAN, 512 NEA, 1024 QUI, 2048 APP); nothing
// for a word that names no mode.  "NONe" gives 0.
std::optional<int> snap_bits(std::string_view modes);

// The snapped point for the OSMODE bits, or nothing when no entity near the
// point offers one.
std::optional<std::array<double, 3>> object_snap(const ads_point pt, int bits);

}  // namespace cad

extern "C" int ads_osnap(const ads_point pt, const char *mode, ads_point result);

#endif
