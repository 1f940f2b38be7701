// Built-in commands as coroutines.  A command asks its questions with
// `co_await ctx.ask(prompt)` and is suspended there until the command
// processor has an answer for it: the next argument of an ads_command call,
// or what the user types when the arguments have run out.  So a command can
// stay active across ads_command calls, as the host's own commands do.
#ifndef QX_PLATFORM_CAD_CMD_TASK_H
#define QX_PLATFORM_CAD_CMD_TASK_H

#include <array>
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

#include "host/ads.h"

namespace cad::cmd {

// One answer to a command's prompt.
struct Answer {
    enum class Kind { Enter, Text, Point, Real, Angle, Integer, Entity, SelectionSet };
    Kind kind = Kind::Enter;
    std::string text;                 // Text: code page 1256
    std::array<double, 3> point{};    // Point
    bool has_z = false;
    double real = 0;                  // Real; Angle: radians
    long integer = 0;                 // Integer
    long name[2] = {0, 0};            // Entity, SelectionSet
    bool from_user = false;           // typed or picked by the user

    bool is_enter() const { return kind == Kind::Enter; }
};

// What a command waits for.
struct Prompt {
    std::string text;
    // An editor prompt (the text lines of DTEXT, the multiline editor) is
    // always answered by the user, never by ads_command's arguments.
    bool editor = false;
    // A string answer may hold spaces (a space does not end it).
    bool spaces = false;
};

class Task {
public:
    struct promise_type {
        int result = RTNORM;
        std::exception_ptr error;
        const Prompt *waiting = nullptr;
        Answer answer;
        Task *child = nullptr;  // a task this one runs inline (see Call)

        Task get_return_object() { return Task(handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int rc) { result = rc; }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(handle h) : h_(h) {}
    Task(Task &&other) noexcept : h_(std::exchange(other.h_, {})) {}
    Task &operator=(Task &&other) noexcept
    {
        if (this != &other) {
            destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // The prompt the command is suspended at (its inline task's, when it
    // runs one), or null when it is done.
    const Prompt *waiting() const
    {
        if (done())
            return nullptr;
        if (Task *child = h_.promise().child)
            return child->waiting();
        return h_.promise().waiting;
    }
    int result() const { return h_ ? h_.promise().result : RTNORM; }

    // Runs the command until its next question or its end; rethrows what it
    // threw.
    void resume()
    {
        h_.resume();
        if (h_.promise().error)
            std::rethrow_exception(std::exchange(h_.promise().error, nullptr));
    }
    void resume_with(Answer answer)
    {
        if (Task *child = h_.promise().child) {
            child->resume_with(std::move(answer));
            if (child->done())
                resume();  // the inline task has ended: this one goes on
            return;
        }
        h_.promise().answer = std::move(answer);
        resume();
    }

private:
    void destroy()
    {
        if (h_)
            h_.destroy();
        h_ = {};
    }
    handle h_;
};

// The awaitable behind ctx.ask(): suspends the command with its prompt and
// yields the answer it is resumed with.
struct Ask {
    Prompt prompt;
    Task::promise_type *promise = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::handle h) noexcept
    {
        promise = &h.promise();
        promise->waiting = &prompt;
    }
    Answer await_resume() noexcept
    {
        promise->waiting = nullptr;
        return std::move(promise->answer);
    }
};

// Runs another task inline, as part of this one: its questions are this
// command's questions, and `co_await call` yields its result.  Both the task
// and the Call are named variables of the calling command:
//     Task confirm = confirm_discard(ctx, &go_on);
//     Call call{confirm};
//     co_await call;
struct Call {
    Task &task;
    Task::promise_type *caller = nullptr;

    bool await_ready()
    {
        task.resume();  // up to its first question, or its end
        return task.done();
    }
    void await_suspend(Task::handle h) noexcept
    {
        caller = &h.promise();
        caller->child = &task;
    }
    int await_resume() noexcept
    {
        if (caller)
            caller->child = nullptr;
        return task.result();
    }
};

// What a running command asks through.  The awaitable lives here, not in
// the co_await expression: g++ 12 destroys some temporaries of a co_await
// expression twice, so a command never awaits a temporary, and the
// overloads for temporaries are deleted to keep it so — build a prompt in a
// named variable first.  A task run inline with Call may ask through the
// same Context: its caller waits on the Call, not on the pending question.
struct Context {
    Ask pending;
    // Started by ads_command or (command) rather than typed: a few commands
    // ask otherwise then, as the host's do in programs and scripts.
    bool by_program = false;

    Ask &ask(const Prompt &prompt)
    {
        pending = Ask{prompt};
        return pending;
    }
    Ask &ask(const char *text)
    {
        pending = Ask{Prompt{text}};
        return pending;
    }
    Ask &ask(const std::string &text)
    {
        pending = Ask{Prompt{text}};
        return pending;
    }
    Ask &ask(std::string &&) = delete;
    Ask &ask(Prompt &&) = delete;
};

}  // namespace cad::cmd

#endif
