// C:DTEXT: the prompts before typing — the first prompt with its keywords,
// the justifications and their arguments, height, rotation and the Style
// option with its listing — and the memory of the last text typed.
#include "entry/dtext_command.h"

#include <cstring>
#include <string>

#include "entry/arabic_style.h"
#include "entry/dtext_state.h"
#include "entry/dtext_typing.h"
#include "host/host_routines.h"
#include "host/owners.h"

namespace {

bool is_null(const ads_name name) { return name[0] == 0 && name[1] == 0; }
bool same_entity(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
void clear_name(ads_name name) { name[0] = name[1] = 0; }

void set_current_style(const char *name)
{
    std::strncpy(current_text_style, name, style_name_size - 1);
    current_text_style[style_name_size - 1] = '\0';
}

void unhighlight()
{
    if (!last_text_highlighted)
        return;
    ads_redraw(last_text_entity, 4);
    last_text_highlighted = 0;
}

// The typing loop, always between the opening and closing of the phase.
int run_typing(int mode, resbuf *justify_args)
{
    enter_arabic_typing();
    int code = type_text_lines(mode, justify_args);
    leave_arabic_typing();
    return code;
}

std::string real_text(double value)
{
    char text[ADS_MAX_INPUT * 2] = "";
    ads_rtos(value, -1, -1, text);
    return text;
}

std::string angle_text(double value)
{
    char text[ADS_MAX_INPUT * 2] = "";
    ads_angtos(value, -1, -1, text);
    return text;
}

// style_height for the style, and the height prompt when it has none;
// false when the command must end.
bool settle_height()
{
    style_height = style_fixed_height(current_text_style);
    if (style_height == 0.0)
        return report_result(prompt_text_height()) != 0;
    return style_height > 0.0;
}

// --- justifications -----------------------------------------------------

enum class Asks { two_points, two_points_and_height, point_height_rotation };

struct Justification {
    const char *keyword;
    const char *option;  // the host's option word, after "_.DTEXT"
    const char *prompt;
    Asks asks;
};

constexpr Justification justifications[] = {
    {"Align", "_A", "\nFirst text line point: ", Asks::two_points},
    {"Fit", "_F", "\nFirst text line point: ", Asks::two_points_and_height},
    {"Center", "_C", "\nCenter point: ", Asks::point_height_rotation},
    {"Middle", "_M", "\nMiddle point: ", Asks::point_height_rotation},
    {"Right", "_R", "\nRight point: ", Asks::point_height_rotation},
    {"TL", "TL", nullptr, Asks::point_height_rotation},
    {"TC", "TC", nullptr, Asks::point_height_rotation},
    {"TR", "TR", nullptr, Asks::point_height_rotation},
    {"ML", "ML", nullptr, Asks::point_height_rotation},
    {"MC", "MC", "\nMiddle point: ", Asks::point_height_rotation},
    {"MR", "MR", nullptr, Asks::point_height_rotation},
    {"BL", "BL", nullptr, Asks::point_height_rotation},
    {"BC", "BC", nullptr, Asks::point_height_rotation},
    {"BR", "BR", nullptr, Asks::point_height_rotation},
};

bool same_word(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b)
        if (ads_toupper(static_cast<unsigned char>(*a)) != ads_toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

const Justification *find_justification(const char *keyword)
{
    for (const Justification &j : justifications)
        if (same_word(keyword, j.keyword))
            return &j;
    return nullptr;
}

// The point prompt of a two-letter keyword: "\nTop/left point: " for TL.
std::string composed_prompt(const char *keyword)
{
    std::string prompt = "\n";
    switch (keyword[0]) {
    case 'T': prompt += "Top/"; break;
    case 'M': prompt += "Middle/"; break;
    case 'B': prompt += "Bottom/"; break;
    }
    switch (keyword[1]) {
    case 'L': prompt += "left point: "; break;
    case 'C': prompt += "center point: "; break;
    case 'R': prompt += "right point: "; break;
    }
    return prompt;
}

bool get_point(const ads_point base, const char *prompt, ads_point result)
{
    ads_initget(RSG_NONULL, nullptr);
    return ads_getpoint(base, prompt, result) == RTNORM;
}

// Appends one record to the list being built; false when the host has no
// memory for it.
bool append(ListOwner &list, resbuf *&tail, resbuf *record)
{
    if (!record)
        return false;
    if (tail)
        tail->rbnext = record;
    else
        list.reset(record);
    tail = record;
    return true;
}

bool append_string(ListOwner &list, resbuf *&tail, const char *text)
{
    resbuf *record = ads_newrb(RTSTR);
    if (!append(list, tail, record))
        return false;
    record->resval.rstring = acad__strdup(text);
    return record->resval.rstring != nullptr;
}

bool append_point(ListOwner &list, resbuf *&tail, const ads_point point)
{
    resbuf *record = ads_newrb(RTPOINT);
    if (!append(list, tail, record))
        return false;
    for (int i = 0; i < 3; ++i)
        record->resval.rpoint[i] = point[i];
    return true;
}

bool append_real(ListOwner &list, resbuf *&tail, double value)
{
    resbuf *record = ads_newrb(RTREAL);
    if (!append(list, tail, record))
        return false;
    record->resval.rreal = value;
    return true;
}

// --- the style listing --------------------------------------------------

const char *string_group(resbuf *entry, short code)
{
    resbuf *group = find_group_code(entry, code);
    return group && group->resval.rstring ? group->resval.rstring : "";
}

double real_group(resbuf *entry, short code)
{
    resbuf *group = find_group_code(entry, code);
    return group ? group->resval.rreal : 0.0;
}

int short_group(resbuf *entry, short code)
{
    resbuf *group = find_group_code(entry, code);
    return group ? group->resval.rint : 0;
}

int pause_listing(const char *prompt)
{
    int ignored = 0;
    ads_initget(RSG_OTHER, nullptr);
    int code = ads_getint(prompt, &ignored);
    return code == RTCAN ? RTCAN : RTNORM;
}

void print_style(resbuf *entry)
{
    ads_printf("\nStyle name: %s", string_group(entry, 2));
    ads_printf("\n  Latin font file:  %s", string_group(entry, 3));
    ads_printf("\n  Arabic font file: %s", string_group(entry, 4));
    ads_printf("\n  Height: %s", real_text(real_group(entry, 40)).c_str());
    ads_printf("   Width factor: %s", real_text(real_group(entry, 41)).c_str());
    ads_printf("   Obliquing angle: %s", angle_text(real_group(entry, 50)).c_str());
    ads_printf("\n  Generation:");
    int generation = short_group(entry, 71) + ((short_group(entry, 70) & 4) ? 1 : 0);
    if (generation == 0)
        ads_printf(" Normal");
    if (generation & 1)
        ads_printf(" Vertical");
    if (generation & 2)
        ads_printf(" Backwards");
    if (generation & 4)
        ads_printf(" Upside-down");
}

int list_styles()
{
    char pattern[ADS_MAX_INPUT] = "";
    ads_initget(0, nullptr);
    int code = ads_getstring(0, "\nText style(s) to list<*>: ", pattern);
    if (code != RTNORM)
        return code;
    if (pattern[0] == '\0')
        std::strcpy(pattern, "*");

    ListOwner entry(ads_tblnext("STYLE", 1));
    if (!entry)
        return RTERROR;
    ads_textscr();
    ads_printf("Text styles: ");
    int count = 0;
    for (; entry; entry.reset(ads_tblnext("STYLE", 0))) {
        ads_printf("\n");
        if (ads_wcmatch(string_group(entry.get(), 2), pattern) != RTNORM)
            continue;
        if (++count == 4) {
            count = 0;
            if (pause_listing("\nPress RETURN to continue...") != RTNORM)
                return RTCAN;
            ads_printf("\n");
        }
        print_style(entry.get());
    }
    if (count == 3 && pause_listing("\n\nPress RETURN to continue...") != RTNORM)
        return RTCAN;
    ads_printf("\n\nCurrent Style is: %s", current_text_style);
    return RTNORM;
}

// After a typing run that ended well: the drawing's last entity, when it is
// a text, is what the next Enter at the first prompt continues below.
void remember_last_text()
{
    ads_name last;
    if (ads_entlast(last) != RTNORM) {
        clear_name(last_text_entity);
    } else if (!same_entity(last, last_text_entity)) {
        ListOwner data(ads_entget(last));
        resbuf *type = find_group_code(data.get(), 0);
        if (type && type->resval.rstring && same_word(type->resval.rstring, "TEXT")) {
            last_text_entity[0] = last[0];
            last_text_entity[1] = last[1];
        }
    }
    if (same_entity(last_text_entity, drawing_start_last_entity))
        clear_name(last_text_entity);
}

// Plain Enter at the first prompt: the next line below the last text, in
// that text's style, typed gives the typing run's result.  False when there
// is no text to continue.
bool continue_below_last_text(int &typed)
{
    ListOwner data(is_null(last_text_entity) ? nullptr : ads_entget(last_text_entity));
    if (!data)
        return false;
    resbuf *style = find_group_code(data.get(), 7);
    set_current_style(style && style->resval.rstring ? style->resval.rstring : "STANDARD");
    data.reset();
    unhighlight();
    typed = run_typing(place_below_last, nullptr);
    return true;
}

int type_at_point()
{
    unhighlight();
    if (!settle_height())
        return RTERROR;
    if (!report_result(prompt_text_rotation()))
        return RTERROR;
    return run_typing(style_height > 0 ? place_with_style_height : place_with_height, nullptr);
}

constexpr const char first_prompt_keywords[] =
    "Justify Style Align Fit Center Middle Right TL TC TR ML MC MR BL BC BR";
constexpr const char justify_keywords[] = "Align Fit Center Middle Right TL TC TR ML MC MR BL BC BR";

}  // namespace

void dtext_command()
{
    read_current_text_style();
    last_text_highlighted = 0;
    if (!is_null(last_text_entity)) {
        ListOwner data(ads_entget(last_text_entity));
        if (!data) {
            clear_name(last_text_entity);
        } else {
            ads_redraw(last_text_entity, 3);
            last_text_highlighted = 1;
        }
    }

    for (;;) {
        ads_initget(RSG_NOLIM, first_prompt_keywords);
        int code = ads_getpoint(nullptr, "\nJustify/Style/<Start point>: ", start_point);
        int typed = RTERROR;  // the result of a typing run
        if (code == RTCAN) {
            unhighlight();
            return;
        } else if (code == RTNONE) {
            if (!continue_below_last_text(typed)) {
                ads_printf("\nPoint or option keyword required.");
                continue;
            }
        } else if (code == RTNORM) {
            typed = type_at_point();
        } else if (code == RTKWORD) {
            char keyword[ADS_MAX_INPUT] = "";
            if (ads_getinput(keyword) != RTNORM) {
                ads_printf("\nCannot get kword");
                unhighlight();
                return;
            }
            if (same_word(keyword, "Justify")) {
                unhighlight();
                ads_initget(RSG_NONULL, justify_keywords);
                if (ads_getkword("\nAlign/Fit/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR: ",
                                 keyword) != RTNORM)
                    return;
                typed = dtext_justify(keyword);
            } else if (same_word(keyword, "Style")) {
                // The highlight stays while the first prompt is asked again,
                // never past the end of the command.
                if (dtext_style_option() != RTNORM) {
                    unhighlight();
                    return;
                }
                continue;
            } else {
                unhighlight();
                typed = dtext_justify(keyword);
            }
        } else {
            continue;
        }
        if (typed != RTNORM)
            return;
        break;
    }
    remember_last_text();
}

int prompt_text_height()
{
    resbuf size{};
    if (ads_getvar("TEXTSIZE", &size) == RTNORM && size.restype == RTREAL)
        text_height = size.resval.rreal;
    std::string prompt = "\nHeight <" + real_text(text_height) + ">: ";
    ads_initget(RSG_NOZERO | RSG_NONEG, nullptr);
    double height = 0.0;
    switch (ads_getdist(start_point, prompt.c_str(), &height)) {
    case RTCAN: return RTCAN;
    case RTNONE: return RTNORM;
    case RTNORM: text_height = height; return RTNORM;
    default: return RTERROR;
    }
}

int prompt_text_rotation()
{
    std::string prompt = "\nText rotation <" + angle_text(text_rotation) + ">: ";
    ads_initget(0, nullptr);
    double angle = 0.0;
    switch (ads_getorient(start_point, prompt.c_str(), &angle)) {
    case RTCAN: return RTCAN;
    case RTNORM: text_rotation = angle; break;
    case RTNONE: break;
    default:
        ads_printf("\nQALAMIX: illegal value for Text rotation");
        return RTNORM;
    }
    if (!is_arabic_style(current_text_style))
        ads_printf("\n%s", latin_only_message);
    format_rotation_text();
    return RTNORM;
}

int dtext_justify(const char *keyword)
{
    const Justification *j = find_justification(keyword);
    if (!j)
        return RTERROR;
    std::string prompt = j->prompt ? j->prompt : composed_prompt(j->keyword);
    if (!get_point(nullptr, prompt.c_str(), start_point))
        return RTERROR;
    ads_point second = {0.0, 0.0, 0.0};
    if (j->asks != Asks::point_height_rotation &&
        !get_point(start_point, "\nSecond text line point: ", second))
        return RTERROR;
    if (j->asks != Asks::two_points && !settle_height())
        return RTERROR;
    if (j->asks == Asks::point_height_rotation && !report_result(prompt_text_rotation()))
        return RTERROR;

    ListOwner list;
    resbuf *tail = nullptr;
    bool built = append_string(list, tail, "_.DTEXT") && append_string(list, tail, j->option) &&
                 append_point(list, tail, start_point);
    if (built && j->asks != Asks::point_height_rotation)
        built = append_point(list, tail, second);
    if (built && j->asks != Asks::two_points && !(style_height > 0))
        built = append_real(list, tail, text_height);
    if (built && j->asks == Asks::point_height_rotation)
        built = append_string(list, tail, rotation_text);
    if (!built) {
        ads_fail("\nQALAMIX: cannot build list.");
        return RTERROR;
    }
    return run_typing(place_justified, list.get());
}

int dtext_style_option()
{
    char answer[ADS_MAX_INPUT] = "";
    std::string prompt = std::string("\nStyle name (or ?) <") + current_text_style + ">: ";
    int code = ads_getstring(0, prompt.c_str(), answer);
    if (code != RTNORM)
        return code;
    if (answer[0] == '\0')
        return RTNORM;
    if (std::strcmp(answer, "?") == 0)
        return list_styles();
    if (!style_exists(answer)) {
        ads_printf("\nText style does not exist.");
        return RTNORM;
    }
    ListOwner value(ads_buildlist(RTSTR, answer, 0));
    if (!value) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return RTERROR;
    }
    if (!report_result(ads_setvar("TEXTSTYLE", value.get())))
        return RTERROR;
    set_current_style(answer);
    return RTNORM;
}
