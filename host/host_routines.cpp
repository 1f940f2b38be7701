#include "host/host_routines.h"

int dcl_id = -1;

struct resbuf *find_group_code(struct resbuf *list, short code)
{
    for (; list; list = list->rbnext)
        if (list->restype == code)
            return list;
    return nullptr;
}

bool replace_group_string(struct resbuf *group, const char *text)
{
    if (!group)
        return false;
    char *copy = acad__strdup(text);
    if (!copy)
        return false;
    acad_free(group->resval.rstring);
    group->resval.rstring = copy;
    return true;
}

int read_errno()
{
    resbuf value{};
    if (ads_getvar("ERRNO", &value) != RTNORM || value.restype != RTSHORT)
        return 0;
    return value.resval.rint;
}

void report_modify_failure()
{
    ads_printf("\nQALAMIX: Cannot modify entity. Error #%d", read_errno());
}

int report_result(int code)
{
    switch (code) {
    case RTNORM: return 1;
    case RTREJ: ads_printf("\nQALAMIX critical error."); break;
    case RTERROR: ads_printf("\nQALAMIX error."); break;
    default: break;
    }
    return 0;
}
