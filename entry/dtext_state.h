// The memory of the DTEXT command: where and how the next text goes, and the
// last text a plain Enter continues below.  Kept between commands; the
// per-drawing start-up clears the entity names.
#ifndef QX_ENTRY_DTEXT_STATE_H
#define QX_ENTRY_DTEXT_STATE_H

#include <cstddef>

#include "host/ads.h"

// Longest style name kept, terminator included.
constexpr std::size_t style_name_size = 256;
// Longest angle text kept, terminator included.
constexpr std::size_t rotation_text_size = 64;

extern char current_text_style[style_name_size];  // the style DTEXT and QXMTEXT work with
extern ads_point start_point;       // start, alignment or first line point (current UCS)
extern double text_height;          // height handed to TEXT/DTEXT when the style has none
extern double style_height;         // 0 no fixed height, > 0 fixed height, -1 style missing
extern double text_rotation;        // radians, kept between commands
extern char rotation_text[rotation_text_size];  // text_rotation as the host's angle text
extern ads_name last_text_entity;   // the TEXT that Enter at the first prompt continues below
extern ads_name drawing_start_last_entity;  // the drawing's last entity when it was loaded
extern int last_text_highlighted;   // 1 while last_text_entity is drawn highlighted

// How the typing loop places each new line.
constexpr int place_with_style_height = 0;  // start_point, rotation_text
constexpr int place_with_height = 1;        // start_point, text_height, rotation_text
constexpr int place_below_last = 2;         // "" (below the last text)
constexpr int place_justified = 3;          // the justification's arguments

// Rebuilds rotation_text from text_rotation in the current angular units.
void format_rotation_text();

// current_text_style := the host's TEXTSTYLE (the empty string when it
// cannot be read).
void read_current_text_style();

// Clears the entity memory at drawing load: no last text, no remembered
// line, the drawing's current last entity remembered (null for an empty
// drawing).
void reset_dtext_memory();

#endif
