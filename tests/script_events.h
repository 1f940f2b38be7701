// Input for tests in the script syntax of qxcad ("::key Enter", "::pick 1,2",
// "::dialog click accept", plain lines typed at the prompt).
#ifndef QX_TESTS_SCRIPT_EVENTS_H
#define QX_TESTS_SCRIPT_EVENTS_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/input/input.h"

// The events of the lines; a line that does not parse fails the test.
inline std::vector<cad::InputEvent> script_events(const std::vector<std::string> &script)
{
    std::vector<cad::InputEvent> events;
    for (const std::string &line : script) {
        std::string error;
        for (cad::InputEvent &event : cad::parse_script_line(line, &error))
            events.push_back(std::move(event));
        EXPECT_EQ(error, "") << line;
    }
    return events;
}

// The lines as the user's input from now on.
inline void feed_script(const std::vector<std::string> &script)
{
    cad::set_input_source(std::make_unique<cad::QueueSource>(script_events(script)));
}

#endif
