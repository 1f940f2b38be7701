// DTEXT's typing loop.  Every line is a TEXT entity made by the host's TEXT
// command; at every key the loop reads the line back, turns it into code
// page 1256, applies the key, turns it into drawing text again (the old text
// fixing the direction of what was already typed) and writes it back, so
// the letters beside a new one are reshaped as it is typed.  The line being
// typed ends with the typing cursor.
#include "entry/dtext_typing.h"

#include <array>
#include <cstring>
#include <vector>

#include "engine/conversion.h"
#include "entry/arabic_style.h"
#include "entry/dtext_state.h"
#include "host/host_routines.h"
#include "host/owners.h"

ads_name pending_line_entity = {0, 0};
ads_name pending_line_above = {0, 0};

namespace {

constexpr std::size_t prompt_length = sizeof typing_prompt - 1;
constexpr int key_backspace = 8;
constexpr int key_line_feed = 10;
constexpr int key_enter = 13;
constexpr int key_delete = 127;
// ads_grread: every key, the cursor form from the result buffer, no
// "*Cancel*" on Esc.
constexpr int grread_flags = 2 | 4 | 8;

bool is_null(const ads_name name) { return name[0] == 0 && name[1] == 0; }
bool same_entity(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
void copy_name(ads_name dst, const ads_name src)
{
    dst[0] = src[0];
    dst[1] = src[1];
}
void clear_name(ads_name name) { name[0] = name[1] = 0; }

char cursor_char() { return typing_cursor && typing_cursor[0] ? typing_cursor[0] : '|'; }

// "Text: " followed by a line's text, with room for the engine's work.
struct LineBuffer {
    char bytes[line_buffer_size];
    char *text() { return bytes + prompt_length; }
};

// The prompt and text; false when the text cannot be held.
bool fill_line_buffer(LineBuffer &buffer, const char *text)
{
    std::size_t length = std::strlen(text);
    if (prompt_length + length + 2 > line_buffer_size)
        return false;
    std::memcpy(buffer.bytes, typing_prompt, prompt_length);
    std::memcpy(buffer.text(), text, length + 1);
    return true;
}

// Appends the cursor to the text part; the limits keep room for it.
void append_cursor(LineBuffer &buffer)
{
    std::size_t length = std::strlen(buffer.bytes);
    if (length + 1 < line_buffer_size) {
        buffer.bytes[length] = cursor_char();
        buffer.bytes[length + 1] = '\0';
    }
}

// A line read back from the drawing: its data, and its text with the cursor
// cut off at the cursor's last occurrence (when with_cursor).
struct Line {
    ads_name name = {0, 0};
    ListOwner data;
    char text[line_buffer_size] = "";
};

bool read_line(const ads_name name, Line &line, bool with_cursor)
{
    copy_name(line.name, name);
    line.data.reset(ads_entget(name));
    resbuf *group = find_group_code(line.data.get(), 1);
    if (!group || !group->resval.rstring)
        return false;
    const char *text = group->resval.rstring;
    std::size_t length = std::strlen(text);
    if (with_cursor) {
        const char *cursor = std::strrchr(text, cursor_char());
        if (cursor)
            length = static_cast<std::size_t>(cursor - text);
    }
    if (length + prompt_length + 2 > line_buffer_size)
        return false;
    std::memcpy(line.text, text, length);
    line.text[length] = '\0';
    return true;
}

bool read_current_line(Line &line)
{
    ads_name last;
    return ads_entlast(last) == RTNORM && read_line(last, line, true);
}

// Replaces a host heap string of a list by a copy of text.
bool replace_string(resbuf *group, const char *text)
{
    char *copy = acad__strdup(text);
    if (!copy) {
        ads_alert("QALAMIX: Cannot allocate memory.");
        return false;
    }
    acad_free(group->resval.rstring);
    group->resval.rstring = copy;
    return true;
}

// Writes text as the line's group 1.  The loop goes on whatever the host
// answers.
void write_line_text(Line &line, const char *text)
{
    resbuf *group = find_group_code(line.data.get(), 1);
    if (group && replace_string(group, text))
        ads_entmod(line.data.get());
}

// No line of this phase exists while the drawing's last entity is still
// the one the phase started after.
bool no_line_yet(const ads_name phase_start)
{
    ads_name last;
    if (ads_entlast(last) != RTNORM)
        return true;
    return same_entity(last, phase_start);
}

resbuf *first_of_type(resbuf *list, short type)
{
    for (; list; list = list->rbnext)
        if (list->restype == type)
            return list;
    return nullptr;
}

// Align and Fit lists carry the line's two points.
bool two_point_list(resbuf *list)
{
    resbuf *option = list ? first_of_type(list->rbnext, RTSTR) : nullptr;
    if (!option || !option->resval.rstring)
        return false;
    const char *o = option->resval.rstring;
    return std::strcmp(o, "_A") == 0 || std::strcmp(o, "_F") == 0;
}

void copy_point(ads_point dst, const ads_point src)
{
    dst[X] = src[X];
    dst[Y] = src[Y];
    dst[Z] = src[Z];
}

// A point from one coordinate system to another (ADS_WCS, ADS_UCS); the
// point unchanged when the host cannot transform it.
void transform_point(const ads_point point, int from_system, int to_system, ads_point result)
{
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = static_cast<short>(from_system);
    to.restype = RTSHORT;
    to.resval.rint = static_cast<short>(to_system);
    if (ads_trans(point, &from, &to, 0, result) != RTNORM)
        copy_point(result, point);
}

// Moves the place of the next line to point (current UCS): start_point, or
// the list's first point.  A two-point list moves its second point with the
// first, so that the line keeps its direction and length.
void move_next_line_to(const ads_point point, resbuf *list)
{
    copy_point(start_point, point);
    resbuf *first = first_of_type(list, RTPOINT);
    if (!first)
        return;
    if (two_point_list(list)) {
        if (resbuf *second = first_of_type(first->rbnext, RTPOINT))
            for (int i = 0; i < 3; ++i)
                second->resval.rpoint[i] += point[i] - first->resval.rpoint[i];
    }
    copy_point(first->resval.rpoint, point);
}

// A host command the loop started that still waits for an answer would
// take the user's keys, and the dispatcher's closing UNDO, as answers: it is
// cancelled and the user told.  True when nothing was left waiting.
bool host_command_finished()
{
    resbuf active{};
    if (ads_getvar("CMDACTIVE", &active) != RTNORM || active.restype != RTSHORT ||
        active.resval.rint == 0)
        return true;
    ads_command(0);
    ads_printf("%s", text_cancelled_message);
    return false;
}

// A host command that answers its first prompt with an empty string (the
// host's Enter: the line goes below the last text), then the text when one
// is given.
int command_with_enter(const char *command, const char *text)
{
    int code = text ? ads_command(RTSTR, command, RTSTR, "", RTSTR, text, 0)
                    : ads_command(RTSTR, command, RTSTR, "", 0);
    return host_command_finished() ? code : RTERROR;
}

int explicit_mode() { return style_height > 0 ? place_with_style_height : place_with_height; }

// Whether the style the host's TEXT works in (TEXTSTYLE) fixes the height,
// so that TEXT asks none.
bool text_style_fixes_height()
{
    resbuf name{};
    if (ads_getvar("TEXTSTYLE", &name) != RTNORM || name.restype != RTSTR)
        return false;
    ListOwner style(name.resval.rstring ? ads_tblsearch("STYLE", name.resval.rstring, 0) : nullptr);
    acad_free(name.resval.rstring);
    resbuf *height = find_group_code(style.get(), 40);
    return height && height->resval.rreal > 0.0;
}

// The point a line's place is given by: the alignment point of a justified
// line, the start of a left-aligned, aligned or fitted one (world).
const resbuf *anchor_of(resbuf *data)
{
    resbuf *h = find_group_code(data, 72);
    resbuf *v = find_group_code(data, 73);
    int horizontal = h ? h->resval.rint : 0;
    int vertical = v ? v->resval.rint : 0;
    bool justified = (horizontal != 0 || vertical != 0) && horizontal != 3 && horizontal != 5;
    resbuf *alignment = find_group_code(data, 11);
    return justified && alignment ? alignment : find_group_code(data, 10);
}

// A new line that is the model line (a line's data list, changed here) in
// everything but its text, which is the cursor, and its style, which is the
// one typed in; moved by offset (world).  The host's TEXT makes a line at
// the model's place, which then takes the model's data.  True when the new
// line holds it.
bool make_line_like(resbuf *model, const ads_point offset)
{
    resbuf *insertion = find_group_code(model, 10);
    resbuf *height = find_group_code(model, 40);
    if (!insertion)
        return false;
    ads_point world, at;
    for (int i = 0; i < 3; ++i)
        world[i] = insertion->resval.rpoint[i] + offset[i];
    world_to_ucs(world, at);
    ads_name before = {0, 0};
    if (ads_entlast(before) != RTNORM)
        clear_name(before);
    const char cursor[2] = {cursor_char(), '\0'};
    // What TEXT makes here is rewritten below; it only has to finish, so it
    // is asked for a height only when its style has none.
    if (text_style_fixes_height())
        ads_command(RTSTR, "_.TEXT", RTPOINT, at, RTSTR, rotation_text, RTSTR, cursor, 0);
    else
        ads_command(RTSTR, "_.TEXT", RTPOINT, at, RTREAL,
                    height && height->resval.rreal > 0.0 ? height->resval.rreal : 1.0, RTSTR,
                    rotation_text, RTSTR, cursor, 0);
    ads_name line;
    if (!host_command_finished() || ads_entlast(line) != RTNORM || same_entity(line, before))
        return false;
    ListOwner made(ads_entget(line));
    if (!made)
        return false;
    bool written = true;
    for (resbuf *group = model; group && written; group = group->rbnext) {
        switch (group->restype) {
        case -1: copy_name(group->resval.rlname, line); break;
        case 1: written = replace_string(group, cursor); break;
        case 5:
            if (resbuf *handle = find_group_code(made.get(), 5))
                written = replace_string(group, handle->resval.rstring);
            break;
        case 7: written = replace_string(group, current_text_style); break;
        case 10:
        case 11:
            for (int i = 0; i < 3; ++i)
                group->resval.rpoint[i] += offset[i];
            break;
        }
    }
    if (written && ads_entmod(model) == RTNORM)
        return true;
    // A line left in TEXT's own style could hold Arabic in a Latin font.
    ads_entdel(line);
    return false;
}

// A new line below a text, where the host's TEXT puts the line below its
// last text: a copy of the text made with TEXT is that last text, and goes
// again once the line is made.
bool make_line_below(resbuf *text)
{
    const ads_point here = {0.0, 0.0, 0.0};
    if (!make_line_like(text, here))
        return false;
    ads_name copy;
    ads_entlast(copy);
    const char cursor[2] = {cursor_char(), '\0'};
    bool made = command_with_enter("_.TEXT", cursor) == RTNORM;
    ads_name line;
    made = made && ads_entlast(line) == RTNORM && !same_entity(line, copy);
    ads_entdel(copy);
    return made;
}

// The host's own DTEXT with the answers collected so far; the user types
// the rest there.
int hand_over(int mode, resbuf *justify_args)
{
    switch (mode) {
    case place_with_style_height:
        return ads_command(RTSTR, "_.DTEXT", RTPOINT, start_point, RTSTR, rotation_text, 0);
    case place_with_height:
        return ads_command(RTSTR, "_.DTEXT", RTPOINT, start_point, RTREAL, text_height, RTSTR,
                           rotation_text, 0);
    case place_below_last:
        return ads_command(RTSTR, "_.DTEXT", RTSTR, "", 0);
    case place_justified:
        return justify_args ? ads_cmd(justify_args) : RTERROR;
    }
    return RTERROR;
}

// One typing phase: how its lines are placed, and what the lines it makes
// are placed after.
struct Phase {
    int mode = place_with_height;
    resbuf *justify_args = nullptr;
    ads_name start = {0, 0};  // the drawing's last entity before the phase
    // The line the current line was placed below; null when it was placed
    // at a point.
    ads_name line_above = {0, 0};
    // The empty line Backspace removed: the next Enter makes its like.
    ListOwner removed_line;

    // A continued column: every line is placed like the text continued.
    bool continued() const { return mode == place_below_last; }
};

// The first line of a continued column.  The empty line that ended the last
// phase carries its place and properties, as long as it still belongs to
// the text being continued; otherwise the line goes below that text.
int continue_column(Phase &phase)
{
    ads_name pending;
    copy_name(pending, pending_line_entity);
    bool belongs = !is_null(pending) && same_entity(pending_line_above, last_text_entity);
    forget_pending_line();
    copy_name(phase.line_above, last_text_entity);
    // Only a line that is still deleted is ours to bring back: one that an
    // undo has restored, one whose making an undo took back (the host will
    // not undelete it), or a name that no longer resolves, is left alone.
    if (belongs && !ListOwner(ads_entget(pending)) && ads_entdel(pending) == RTNORM) {
        ListOwner data(ads_entget(pending));
        resbuf *insertion = find_group_code(data.get(), 10);
        if (!insertion) {
            ads_entdel(pending);
            ads_printf("Cannot align text.  Select new insertion point.");
            return RTERROR;
        }
        world_to_ucs(insertion->resval.rpoint, start_point);
        style_height = style_fixed_height(current_text_style);
        const ads_point here = {0.0, 0.0, 0.0};
        bool made = make_line_like(data.get(), here);
        ads_entdel(pending);
        return made ? RTNORM : RTERROR;
    }
    ListOwner text(ads_entget(last_text_entity));
    return text && make_line_below(text.get()) ? RTNORM : RTERROR;
}

// The phase's first line, holding the cursor.
int open_first_line(Phase &phase)
{
    if (phase.continued())
        return continue_column(phase);
    const char cursor[2] = {cursor_char(), '\0'};
    return place_text_line(phase.mode, cursor, phase.justify_args);
}

// A key of code 32 or more other than 127.
void type_character(char ch, Phase &phase)
{
    if (no_line_yet(phase.start)) {
        if (open_first_line(phase) != RTNORM)
            return;
        echo_line(typing_prompt, 2);
    }
    Line line;
    LineBuffer buffer;
    if (!read_current_line(line) || !fill_line_buffer(buffer, line.text))
        return;
    to_windows_text(buffer.text());
    std::size_t length = std::strlen(buffer.text());
    if (length + 1 > max_line_chars) {
        ads_printf("%s", line_full_message);
        echo_line(buffer.bytes, 2);
        return;
    }
    buffer.text()[length] = ch;
    buffer.text()[length + 1] = '\0';
    echo_line(buffer.text() + length, 1);
    to_drawing_text_masked(buffer.text(), line.text);
    append_cursor(buffer);
    write_line_text(line, buffer.text());
}

void backspace(Phase &phase)
{
    if (no_line_yet(phase.start))
        return;
    Line line;
    LineBuffer buffer;
    if (!read_current_line(line) || !fill_line_buffer(buffer, line.text))
        return;
    to_windows_text(buffer.text());
    std::size_t length = std::strlen(buffer.text());
    Line *edited = &line;
    Line previous;
    if (length > 0) {
        buffer.text()[length - 1] = '\0';
    } else {
        if (is_first_line_of_phase(phase.start, line.name))
            return;
        if (resbuf *insertion = find_group_code(line.data.get(), 10))
            world_to_ucs(insertion->resval.rpoint, start_point);
        ads_entdel(line.name);
        phase.removed_line = std::move(line.data);
        clear_name(phase.line_above);  // not known for the line above
        ads_printf("\n*Deleted*\n");
        // The line above is now the last one; it was closed without cursor.
        ads_name last;
        if (ads_entlast(last) != RTNORM || !read_line(last, previous, false) ||
            !fill_line_buffer(buffer, previous.text))
            return;
        to_windows_text(buffer.text());
        edited = &previous;
    }
    // A line typed here never holds more; one that does cannot be converted
    // back within the buffer and is left as it is.
    if (std::strlen(buffer.text()) > max_line_chars)
        return;
    echo_line(buffer.bytes, 3);
    to_drawing_text_masked(buffer.text(), edited->text);
    append_cursor(buffer);
    write_line_text(*edited, buffer.text());
}

// True when the phase ends.
bool enter(Phase &phase)
{
    if (no_line_yet(phase.start))
        return true;
    Line line;
    if (!read_current_line(line))
        return false;
    if (line.text[0] == '\0') {
        ads_entdel(line.name);
        copy_name(pending_line_entity, line.name);
        copy_name(pending_line_above, phase.line_above);
        return true;
    }
    write_line_text(line, line.text);
    // The next line goes where the line Backspace removed was, or below.
    if (phase.removed_line) {
        const ads_point here = {0.0, 0.0, 0.0};
        make_line_like(phase.removed_line.get(), here);
        phase.removed_line.reset();
    } else {
        const char cursor[2] = {cursor_char(), '\0'};
        place_text_line(place_below_last, cursor, phase.justify_args);
    }
    copy_name(phase.line_above, line.name);
    echo_line(typing_prompt, 2);
    return false;
}

// The current line is closed (kept when it holds text) and a new one opened
// at the point: the current line's like, moved there, or, before the first
// line of the phase, a line placed as the phase places its lines.
void pick(const ads_point point, Phase &phase)
{
    ads_name last;
    if (ads_entlast(last) != RTNORM)
        return;
    Line line;
    ListOwner continued_text;
    resbuf *model = nullptr;
    if (!no_line_yet(phase.start)) {
        if (!read_current_line(line))
            return;
        if (line.text[0] != '\0')
            write_line_text(line, line.text);
        else
            ads_entdel(line.name);
        model = line.data.get();
    } else if (phase.continued()) {
        continued_text.reset(ads_entget(last_text_entity));
        model = continued_text.get();
    }
    copy_point(start_point, point);
    const resbuf *anchor = anchor_of(model);
    if (anchor) {
        ads_point world, offset;
        transform_point(point, ADS_UCS, ADS_WCS, world);
        for (int i = 0; i < 3; ++i)
            offset[i] = world[i] - anchor->resval.rpoint[i];
        make_line_like(model, offset);
    } else {
        move_next_line_to(point, phase.justify_args);
        const char cursor[2] = {cursor_char(), '\0'};
        place_text_line(explicit_mode(), cursor, phase.justify_args);
    }
    echo_line(typing_prompt, 2);
    clear_name(phase.line_above);
    phase.removed_line.reset();
}

// Esc: every line of the phase goes.  The names are collected first, since
// the walk steps over deleted entities.
void delete_phase(const ads_name phase_start)
{
    std::vector<std::array<long, 2>> lines;
    ads_name at, next;
    copy_name(at, phase_start);
    while (ads_entnext(at, next) == RTNORM) {
        lines.push_back({next[0], next[1]});
        copy_name(at, next);
    }
    for (const auto &line : lines) {
        ads_name name = {line[0], line[1]};
        ads_entdel(name);
    }
}

int own_typing(int mode, resbuf *justify_args)
{
    ads_name saved_pending, saved_above;
    copy_name(saved_pending, pending_line_entity);
    copy_name(saved_above, pending_line_above);
    keyboard_switch_suppressed = true;
    if (resbuf *command = first_of_type(justify_args, RTSTR);
        command && command->resval.rstring && std::strlen(command->resval.rstring) >= 6)
        std::strcpy(command->resval.rstring, "_.TEXT");

    Phase phase;
    phase.mode = mode;
    phase.justify_args = justify_args;
    if (ads_entlast(phase.start) != RTNORM)
        clear_name(phase.start);
    echo_line(typing_prompt, 2);

    if (open_first_line(phase) != RTNORM && phase.continued())
        return RTERROR;

    for (;;) {
        resbuf event{};
        int type = 0;
        if (ads_grread(grread_flags, &type, &event) != RTNORM) {
            delete_phase(phase.start);
            copy_name(pending_line_entity, saved_pending);
            copy_name(pending_line_above, saved_above);
            return RTNORM;
        }
        if (type == 3) {
            pick(event.resval.rpoint, phase);
            continue;
        }
        if (type != 2)
            continue;
        int code = event.resval.rint & 0xFF;
        if (code == key_enter || code == key_line_feed) {
            if (enter(phase))
                return RTNORM;
        } else if (code == key_backspace) {
            backspace(phase);
        } else if (code >= 32 && code != key_delete) {
            type_character(static_cast<char>(code), phase);
        }
    }
}

}  // namespace

int type_text_lines(int mode, resbuf *justify_args)
{
    if (!arabic_typing_active)
        return hand_over(mode, justify_args);
    return own_typing(mode, justify_args);
}

int place_text_line(int mode, const char *text, resbuf *justify_args)
{
    if (justify_args && mode != place_below_last)
        mode = place_justified;
    switch (mode) {
    case place_with_style_height: {
        int code = ads_command(RTSTR, "_.TEXT", RTPOINT, start_point, RTSTR, rotation_text,
                               RTSTR, text, 0);
        return host_command_finished() ? code : RTERROR;
    }
    case place_with_height: {
        int code = ads_command(RTSTR, "_.TEXT", RTPOINT, start_point, RTREAL, text_height,
                               RTSTR, rotation_text, RTSTR, text, 0);
        return host_command_finished() ? code : RTERROR;
    }
    case place_below_last:
        return command_with_enter("_.TEXT", text);
    case place_justified: {
        if (!justify_args)
            return RTERROR;
        // The list leaves TEXT asking for the text, which the second call
        // gives.
        int code = ads_cmd(justify_args);
        if (code == RTNORM)
            code = ads_command(RTSTR, text, 0);
        return host_command_finished() ? code : RTERROR;
    }
    }
    return RTERROR;
}

void forget_pending_line()
{
    clear_name(pending_line_entity);
    clear_name(pending_line_above);
}

void echo_line(const char *text, int kind)
{
    switch (kind) {
    case 1: ads_printf("%s", text); break;
    case 2: ads_printf("\n%s", text); break;
    case 3: ads_printf("\n%s\n%s\n%s", typing_prompt, typing_prompt, text); break;
    }
}

bool is_first_line_of_phase(const ads_name phase_start, const ads_name line)
{
    ads_name last;
    if (ads_entlast(last) != RTNORM)
        return true;
    ads_name first;
    if (ads_entnext(phase_start, first) != RTNORM)
        return false;
    return same_entity(first, line);
}

void world_to_ucs(const ads_point world, ads_point ucs)
{
    transform_point(world, ADS_WCS, ADS_UCS, ucs);
}
