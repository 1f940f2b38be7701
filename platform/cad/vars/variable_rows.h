// The rows of the system variable tables, built from a variable's name,
// scope, whether it is read-only, its DXF group code and initial value.
#ifndef QX_PLATFORM_CAD_VARS_VARIABLE_ROWS_H
#define QX_PLATFORM_CAD_VARS_VARIABLE_ROWS_H

#include "platform/cad/vars/variables.h"

namespace cad::rows {

// A short in lo..hi; no range (0, 0): any short is accepted.
inline VarInfo row_short(const char *name, VarScope scope, bool ro, short dxf, short initial,
                         double lo = 0.0, double hi = 0.0)
{
    return {name, VarKind::Short, scope, ro, dxf, lo, hi, false, VarValue::of_short(initial)};
}

inline VarInfo row_real(const char *name, VarScope scope, bool ro, short dxf, double initial,
                        bool positive = false)
{
    return {name, VarKind::Real, scope, ro, dxf, 0.0, 0.0, positive, VarValue::of_real(initial)};
}

inline VarInfo row_string(const char *name, VarScope scope, bool ro, short dxf, const char *initial)
{
    return {name, VarKind::String, scope, ro, dxf, 0.0, 0.0, false, VarValue::of_string(initial)};
}

inline VarInfo row_point3(const char *name, VarScope scope, bool ro, short dxf, double x, double y,
                          double z)
{
    return {name, VarKind::Point3, scope, ro, dxf, 0.0, 0.0, false, VarValue::of_point3({x, y, z})};
}

inline VarInfo row_point2(const char *name, VarScope scope, bool ro, short dxf, double x, double y)
{
    return {name, VarKind::Point2, scope, ro, dxf, 0.0, 0.0, false, VarValue::of_point2(x, y)};
}

}  // namespace cad::rows

#endif
