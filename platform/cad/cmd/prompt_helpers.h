// Small pieces the host's commands share when reading answers: the empty
// answer in both its forms, and the selection loop of "Select objects: "
// run as part of a command, so that ads_command's arguments (entity names,
// selection sets, points, "L", "") answer it as well as the user does.
#ifndef QX_PLATFORM_CAD_CMD_PROMPT_HELPERS_H
#define QX_PLATFORM_CAD_CMD_PROMPT_HELPERS_H

#include <string>

#include "platform/cad/cmd/task.h"
#include "platform/cad/select/selection.h"

namespace cad::cmd {

// A bare Enter, or the empty string ads_command passes for one.
inline bool blank(const Answer &a)
{
    return a.is_enter() || (a.kind == Answer::Kind::Text && a.text.empty());
}

// The interactive selection: points (an entity, or the first corner of an
// implied window), W, C and BOX windows, F fences, WP and CP polygons, L,
// P, ALL, R and A, U to take back the last selection, SI to end after the
// next one, entity names and selection sets; Enter ends it.  *chosen gets
// the main entities selected, in order; the set also becomes the previous
// selection.  With or_all, the first question offers every object ("Select
// objects or <all objects>: ") and *or_all tells whether Enter there took
// them (the set is then empty).
Task select_objects(Context &ctx, SelectionSet *chosen, bool *or_all = nullptr);

// One object, as a command asks for it in a program: "Select object: "
// once, answered by an entity name, a point on an entity or a selection set
// (its first member); asked again until one is given or Enter ends it.
Task select_one_object(Context &ctx, SelectionSet *chosen);

// One entity named by an answer: an entity name, an entity picked by
// handle, or a point picked on it (nested: an ATTRIB rather than its
// INSERT).  Null when the answer names none.
Entity *entity_of(const Answer &a, bool nested = false);

}  // namespace cad::cmd

#endif
