// A fresh host for the DTEXT tests: a new drawing with an Arabic-capable
// style (ARAB: txt with the big font VELOT), a Latin-only one (LATIN), the
// product's fonts on the support path, the DTEXT memory as at load, echo off
// as the dispatcher sets it, and input given in the script syntax.
#ifndef QX_TESTS_ENTRY_DTEXT_FIXTURE_H
#define QX_TESTS_ENTRY_DTEXT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "entry/arabic_style.h"
#include "entry/dtext_command.h"
#include "entry/dtext_state.h"
#include "entry/dtext_typing.h"
#include "host/ads.h"
#include "host/host_routines.h"
#include "host/owners.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/files.h"
#include "platform/cad/input/input.h"
#include "platform/cad/session/session.h"
#include "platform/cad/vars/variables.h"
#include "platform/win/win_state.h"
#include "tests/script_events.h"

inline HKL layout_handle(uint32_t value)
{
    return reinterpret_cast<HKL>(static_cast<uintptr_t>(value));
}

// One TEXT entity as the tests look at it.
struct TextLine {
    std::string text;       // group 1, drawing text
    double x = 0, y = 0;    // group 10
    double height = 0;      // group 40
    double rotation = 0;    // group 50
    std::string style;      // group 7
    int h = 0, v = 0;       // groups 72 and 73
    double ax = 0, ay = 0;  // group 11
};

class DtextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::reset();
        cad::session::reset();
        cad::alloc_reset();
        cad::set_support_folders({QX_FONTS_DIR});
        latin_layout = layout_handle(win::us_english_layout);
        arabic_layout = layout_handle(win::arabic_101_layout);
        neutral_direction = 1;
        resume_arabic_keyboard = 0;
        keyboard_switch_suppressed = false;
        current_text_style[0] = '\0';
        start_point[0] = start_point[1] = start_point[2] = 0.0;
        text_height = style_height = text_rotation = 0.0;
        format_rotation_text();
        last_text_entity[0] = last_text_entity[1] = 0;
        drawing_start_last_entity[0] = drawing_start_last_entity[1] = 0;
        last_text_highlighted = 0;
        pending_line_entity[0] = pending_line_entity[1] = 0;
        arabic_typing_active = 0;
        typing_cursor = "|";
        make_style("ARAB", "txt,velot", "0");
        make_style("LATIN", "txt", "0");
        cad::set_var_string("TEXTSTYLE", "ARAB");
        cad::set_var_short("CMDECHO", 0);
        cad::transcript().clear();
        outstanding_ = cad::alloc_outstanding();
    }
    void TearDown() override
    {
        cad::reset_input();
        EXPECT_EQ(cad::alloc_outstanding(), outstanding_) << "host memory left unreleased";
    }
    long outstanding_ = 0;

    // A style made with the host's STYLE command.
    static void make_style(const char *name, const char *fonts, const char *height,
                           bool vertical = false)
    {
        bool big_font = std::string(fonts).find(',') != std::string::npos;
        if (big_font)
            ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts, RTSTR, height, RTSTR, "1",
                        RTSTR, "0", RTSTR, "N", RTSTR, "N", 0);
        else
            ads_command(RTSTR, "_.STYLE", RTSTR, name, RTSTR, fonts, RTSTR, height, RTSTR, "1",
                        RTSTR, "0", RTSTR, "N", RTSTR, "N", RTSTR, vertical ? "Y" : "N", 0);
        ASSERT_EQ(cad::var_short("CMDACTIVE"), 0) << "STYLE " << name << " still asks";
        ASSERT_EQ(style_exists(name), 1) << "STYLE did not make " << name;
    }

    // The input: one script line per entry (UTF-8, "::key Enter", "::pick 1,2", ...).
    static void feed(const std::vector<std::string> &script) { feed_script(script); }

    // Runs DTEXT on that input; the input must be used up exactly.
    void dtext(const std::vector<std::string> &script)
    {
        feed(script);
        dtext_command();
        EXPECT_FALSE(cad::input_failure().has_value())
            << (cad::input_failure() ? cad::input_failure()->text() : "");
    }

    // What the host showed since the last call, in UTF-8.
    static std::string shown() { return cad::cp1256_to_utf8(cad::transcript().take()); }

    // The TEXT entities of the drawing in order, deleted ones left out.
    static std::vector<TextLine> lines()
    {
        std::vector<TextLine> out;
        ads_name at = {0, 0}, next;
        while (ads_entnext(at, next) == RTNORM) {
            at[0] = next[0];
            at[1] = next[1];
            ListOwner data(ads_entget(next));
            TextLine line;
            bool text = false;
            for (resbuf *g = data.get(); g; g = g->rbnext) {
                switch (g->restype) {
                case 0: text = std::string(g->resval.rstring) == "TEXT"; break;
                case 1: line.text = g->resval.rstring; break;
                case 7: line.style = g->resval.rstring; break;
                case 10: line.x = g->resval.rpoint[0]; line.y = g->resval.rpoint[1]; break;
                case 11: line.ax = g->resval.rpoint[0]; line.ay = g->resval.rpoint[1]; break;
                case 40: line.height = g->resval.rreal; break;
                case 50: line.rotation = g->resval.rreal; break;
                case 72: line.h = g->resval.rint; break;
                case 73: line.v = g->resval.rint; break;
                }
            }
            if (text)
                out.push_back(line);
        }
        return out;
    }

    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const TextLine &line : lines())
            out.push_back(line.text);
        return out;
    }

    // Windows text (UTF-8 given) as the engine writes it into the drawing.
    static std::string drawing(const std::string &utf8)
    {
        std::string windows = cad::utf8_to_cp1256(utf8);
        std::vector<char> buffer(2 * windows.size() + 1);
        std::copy(windows.begin(), windows.end(), buffer.begin());
        to_drawing_text(buffer.data());
        return buffer.data();
    }
};

#endif
