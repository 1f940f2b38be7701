// convert_mtext_contents: one text from the chunks, converted, written back
// as a single group 1.
#include "edit/mtext_contents.h"

#include <cstring>

#include "edit/edit_text.h"
#include "engine/conversion.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

const char *string_of(const resbuf *group)
{
    return group->resval.rstring ? group->resval.rstring : "";
}

// Unlinks and releases every group 3 entry of the list.
void drop_chunks(resbuf **list)
{
    for (resbuf **link = list; *link;) {
        resbuf *entry = *link;
        if (entry->restype != 3) {
            link = &entry->rbnext;
            continue;
        }
        *link = entry->rbnext;
        entry->rbnext = nullptr;
        ads_relrb(entry);
    }
}

bool convert(char *text, int mode)
{
    if ((mode == mtext_to_windows || mode == mtext_round_trip) && !to_windows_text_checked(text))
        return false;
    if ((mode == mtext_to_drawing || mode == mtext_round_trip) && !to_drawing_text_checked(text))
        return false;
    return true;
}

}  // namespace

int convert_mtext_contents(resbuf **list, int mode)
{
    if (!entity_is(*list, "MTEXT"))
        return RTNORM;
    // Every chunk may double in length on its way to drawing text; the
    // chunks' real lengths count, whatever size a list's chunks have.
    std::size_t chunks_length = 0;
    for (const resbuf *g = *list; g; g = g->rbnext)
        if (g->restype == 3)
            chunks_length += std::strlen(string_of(g));
    resbuf *last_chunk = find_group_code(*list, 1);
    if (!last_chunk) {
        ads_printf("\nMissing Group code 1");
        return RTERROR;
    }
    std::size_t length = chunks_length + std::strlen(string_of(last_chunk));
    HostBuffer text(2 * (length + 10));
    if (!text) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return RTERROR;
    }
    char *end = text.get();
    for (const resbuf *g = *list; g; g = g->rbnext) {
        if (g->restype != 3)
            continue;
        std::size_t n = std::strlen(string_of(g));
        std::memcpy(end, string_of(g), n);
        end += n;
    }
    std::strcpy(end, string_of(last_chunk));
    // A conversion that found no memory has told the user; the entity keeps
    // what it holds.
    if (!convert(text.get(), mode))
        return RTERROR;

    acad_free(last_chunk->resval.rstring);
    last_chunk->resval.rstring = text.release();
    drop_chunks(list);
    if (ads_entmod(*list) != RTNORM) {
        report_modify_failure();
        return RTERROR;
    }
    return RTNORM;
}
