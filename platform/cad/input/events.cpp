// Input events: how they are made, compared and named in messages.
#include "platform/cad/input/input.h"

#include <cstdio>

namespace cad {

InputEvent InputEvent::line(std::string cp1256_text)
{
    InputEvent e;
    e.kind = EventKind::Line;
    e.text = std::move(cp1256_text);
    return e;
}

InputEvent InputEvent::enter()
{
    return InputEvent{};
}

InputEvent InputEvent::key(int code)
{
    InputEvent e;
    e.kind = EventKind::Key;
    e.code = code;
    return e;
}

InputEvent InputEvent::pick(double x, double y)
{
    InputEvent e;
    e.kind = EventKind::Pick;
    e.point = {x, y, 0.0};
    return e;
}

InputEvent InputEvent::pick(double x, double y, double z)
{
    InputEvent e = pick(x, y);
    e.point[2] = z;
    e.has_z = true;
    return e;
}

InputEvent InputEvent::pick_handle(std::string handle)
{
    InputEvent e;
    e.kind = EventKind::PickHandle;
    e.text = std::move(handle);
    return e;
}

InputEvent InputEvent::switch_layout()
{
    InputEvent e;
    e.kind = EventKind::SwitchLayout;
    return e;
}

InputEvent InputEvent::cancel()
{
    InputEvent e;
    e.kind = EventKind::Cancel;
    return e;
}

InputEvent InputEvent::dialog(DialogAction action, std::string key, std::string value,
                              std::vector<int> rows)
{
    InputEvent e;
    e.kind = EventKind::Dialog;
    e.action = action;
    e.text = std::move(key);
    e.value = std::move(value);
    e.rows = std::move(rows);
    return e;
}

// The origin says where an event came from, not what it is: two events
// are equal when a person would have done the same thing.
bool operator==(const InputEvent &a, const InputEvent &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case EventKind::Line:
    case EventKind::PickHandle:
        return a.text == b.text;
    case EventKind::Key:
        return a.code == b.code;
    case EventKind::Pick:
        return a.point == b.point && a.has_z == b.has_z;
    case EventKind::Dialog:
        return a.action == b.action && a.text == b.text && a.value == b.value &&
               a.rows == b.rows;
    case EventKind::Enter:
    case EventKind::SwitchLayout:
    case EventKind::Cancel:
        return true;
    }
    return false;
}

namespace {

std::string number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

const char *action_name(DialogAction a)
{
    switch (a) {
    case DialogAction::Type: return "type";
    case DialogAction::Enter: return "enter";
    case DialogAction::Click: return "click";
    case DialogAction::Select: return "select";
    case DialogAction::DoubleClick: return "double-click";
    case DialogAction::Cancel: return "cancel";
    case DialogAction::Snapshot: return "snapshot";
    case DialogAction::Form: return "form";
    case DialogAction::Render: return "render";
    }
    return "?";
}

}  // namespace

std::string describe(const InputEvent &e)
{
    switch (e.kind) {
    case EventKind::Line:
        return "line \"" + e.text + "\"";
    case EventKind::Enter:
        return "Enter";
    case EventKind::Key: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "key 0x%02X", static_cast<unsigned>(e.code));
        return buf;
    }
    case EventKind::Pick: {
        std::string s = "pick " + number(e.point[0]) + "," + number(e.point[1]);
        if (e.has_z)
            s += "," + number(e.point[2]);
        return s;
    }
    case EventKind::PickHandle:
        return "pick-handle " + e.text;
    case EventKind::SwitchLayout:
        return "switch-layout";
    case EventKind::Cancel:
        return "cancel";
    case EventKind::Dialog: {
        std::string s = std::string("dialog ") + action_name(e.action);
        if (!e.text.empty())
            s += " " + e.text;
        if (!e.value.empty())
            s += " " + e.value;
        for (int r : e.rows)
            s += " " + std::to_string(r);
        return s;
    }
    }
    return "?";
}

}  // namespace cad
