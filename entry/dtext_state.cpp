// The DTEXT command's memory and its two small upkeep operations.
#include "entry/dtext_state.h"

#include <cstring>

#include "entry/dtext_typing.h"

char current_text_style[style_name_size] = "";
ads_point start_point = {0.0, 0.0, 0.0};
double text_height = 0.0;
double style_height = 0.0;
double text_rotation = 0.0;
char rotation_text[rotation_text_size] = "0";
ads_name last_text_entity = {0, 0};
ads_name drawing_start_last_entity = {0, 0};
int last_text_highlighted = 0;

void format_rotation_text()
{
    // ads_angtos writes into a buffer of the caller's; give it a large one
    // and keep what fits, so no host formatting can run past rotation_text.
    char text[ADS_MAX_INPUT * 2] = "";
    if (ads_angtos(text_rotation, -1, -1, text) != RTNORM)
        return;
    std::size_t length = std::strlen(text);
    if (length >= rotation_text_size)
        length = rotation_text_size - 1;
    std::memcpy(rotation_text, text, length);
    rotation_text[length] = '\0';
}

void read_current_text_style()
{
    current_text_style[0] = '\0';
    resbuf value{};
    if (ads_getvar("TEXTSTYLE", &value) != RTNORM)
        return;
    if (value.restype == RTSTR && value.resval.rstring) {
        std::strncpy(current_text_style, value.resval.rstring, style_name_size - 1);
        current_text_style[style_name_size - 1] = '\0';
        acad_free(value.resval.rstring);
    }
}

void reset_dtext_memory()
{
    last_text_entity[0] = last_text_entity[1] = 0;
    last_text_highlighted = 0;
    forget_pending_line();
    if (ads_entlast(drawing_start_last_entity) != RTNORM)
        drawing_start_last_entity[0] = drawing_start_last_entity[1] = 0;
}
