// The editing commands' shared helpers.
#include "edit/edit_text.h"

#include <cstring>

#include "engine/conversion.h"
#include "engine/text_helpers.h"
#include "host/host_routines.h"

ListOwner fetch_entity(const ads_name entity)
{
    ListOwner data(ads_entget(entity));
    if (!data)
        ads_printf("\nQALAMIX: Cannot access AutoCAD database.");
    return data;
}

const char *group_string(resbuf *list, short code)
{
    const resbuf *group = find_group_code(list, code);
    return group ? group->resval.rstring : nullptr;
}

bool entity_is(resbuf *list, const char *type)
{
    const char *name = group_string(list, 0);
    return name && same_name_ignoring_case(name, type);
}

DialogText to_dialog_text(char *dst, std::size_t size, const char *stored)
{
    // The elements that fit, an escape pair never split.
    std::size_t n = 0;
    while (stored[n]) {
        std::size_t element = stored[n] == '\x7F' && stored[n + 1] ? 2 : 1;
        if (n + element > size - 1)
            break;
        n += element;
    }
    bool all_there = stored[n] == '\0';
    std::memcpy(dst, stored, n);
    dst[n] = '\0';
    if (!to_windows_text_checked(dst))
        return DialogText::failed;
    if (std::strlen(dst) > edit_box_limit) {
        dst[edit_box_limit] = '\0';
        return DialogText::cut;
    }
    return all_there ? DialogText::whole : DialogText::cut;
}

