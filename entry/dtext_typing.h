// The typing half of DTEXT: lines typed key by key into TEXT entities in an
// Arabic-capable style, reshaped at every key, or the whole input handed to
// the host's own DTEXT for a Latin-only style.
#ifndef QX_ENTRY_DTEXT_TYPING_H
#define QX_ENTRY_DTEXT_TYPING_H

#include <cstddef>

#include "host/ads.h"

// The prompt shown before every typed line.
constexpr const char typing_prompt[] = "Text: ";

// The line buffer holds the prompt and the line's text.  The engine wants
// room for twice the code page 1256 text plus a terminator when it converts
// to drawing text, and the cursor follows, so a line holds at most
// max_line_chars characters; a key that would make it longer is refused.
constexpr std::size_t line_buffer_size = 1008;
constexpr std::size_t max_line_chars = (line_buffer_size - (sizeof typing_prompt - 1) - 2) / 2;

// Shown when a key is refused because the line is full.
constexpr const char line_full_message[] = "\nQALAMIX: The line is full.";

// Shown when a host command the loop started did not finish: it has been
// cancelled, so that no key of the user's goes to it.
constexpr const char text_cancelled_message[] =
    "\nQALAMIX: The host's TEXT command could not place the line and was cancelled.";

// The deleted empty line that ended the last typing phase; it carries the
// place and properties of the next line.  Null when there is none.
extern ads_name pending_line_entity;
// The line pending_line_entity was placed below, null when it was placed at
// a point: the remembered line serves only a continuation of that text.
extern ads_name pending_line_above;

// Forgets the remembered line (a drawing is loaded).
void forget_pending_line();

// Types lines with the placement mode (place_* of dtext_state.h) and, for
// place_justified, the justification's command list (it begins with the
// command name, which the loop turns into "_.TEXT").  Returns an ADS code.
int type_text_lines(int mode, resbuf *justify_args);

// Makes one TEXT line holding text with one complete host TEXT command.
// RTERROR when the command did not finish: then it has been cancelled and
// the user told so.
int place_text_line(int mode, const char *text, resbuf *justify_args);

// kind 1: text as it is; 2: on a new line; 3: two lines of the prompt alone,
// then text (a line buffer that starts with the prompt).
void echo_line(const char *text, int kind);

// True when the host has no last entity, or line is the first entity after
// phase_start (after the start of the drawing when phase_start is null).
bool is_first_line_of_phase(const ads_name phase_start, const ads_name line);

// A world point in the current UCS.
void world_to_ucs(const ads_point world, ads_point ucs);

#endif
