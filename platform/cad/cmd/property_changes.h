// The property questions CHANGE and CHPROP share: "Change what property
// (Color/Elev/LAyer/LType/ltScale/Thickness) ? " (CHANGE alone offers Elev),
// asked again until Enter, each property's new value shown with the value
// the entities share, or "varies".
#ifndef QX_PLATFORM_CAD_CMD_PROPERTY_CHANGES_H
#define QX_PLATFORM_CAD_CMD_PROPERTY_CHANGES_H

#include <vector>

#include "platform/cad/cmd/task.h"
#include "platform/cad/db/database.h"

namespace cad::cmd {

Task change_properties(Context &ctx, std::vector<Entity *> entities, bool elevation);

}  // namespace cad::cmd

#endif
