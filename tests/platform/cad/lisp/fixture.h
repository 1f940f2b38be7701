// A fresh interpreter and an empty transcript for every LISP test.
#ifndef QX_TESTS_PLATFORM_CAD_LISP_FIXTURE_H
#define QX_TESTS_PLATFORM_CAD_LISP_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <vector>

#include "platform/cad/core/host_state.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/lisp/lisp.h"
#include "platform/cad/vars/variables.h"

class LispTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::lisp::reset();
        cad::transcript().clear();
    }
    void TearDown() override { cad::lisp::reset(); }

    // The printed value of a text, or "error: <reason>".
    static std::string run(std::string_view text)
    {
        cad::lisp::Outcome out = cad::lisp::evaluate(text);
        return out.ok ? out.value : "error: " + out.error;
    }
    static std::string printed() { return cad::transcript().take(); }
};

// An expression and the printed form of its value (or "error: <reason>").
struct LispCase {
    const char *expr;
    const char *expected;
};

// The interpreter over a fresh drawing: the variables' defaults, no input
// queued, no entities.
class HostLispTest : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        cad::reset_variables(true);
        cad::reset_input();
        cad::database().clear();
    }
    void TearDown() override
    {
        cad::database().clear();
        cad::reset_input();
        LispTest::TearDown();
    }
    void check(const std::vector<LispCase> &cases)
    {
        for (const LispCase &c : cases)
            EXPECT_EQ(run(c.expr), c.expected) << "for " << c.expr;
    }
};

#endif
