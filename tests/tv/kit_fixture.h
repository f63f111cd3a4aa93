// Tests of the kit run on the host against a booted virtual PC (so drawing
// reaches its video memory), fed by a script of events instead of the BIOS.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "sim/harness.h"
#include "sim/video/screen.h"
#include "tv/tv.h"

namespace tvtest {

// Thrown when the kit asks for an event the script does not have, so a test
// that waits for something that never happens fails instead of hanging.
struct ScriptEnded {};

class Script : public tv::TEventSource {
public:
    void getEvent(tv::TEvent& e) override {
        if (events.empty()) throw ScriptEnded{};
        std::function<void()> before = std::move(actions.front());
        actions.pop_front();
        if (before) before();
        e = events.front();
        events.pop_front();
    }
    Script& key(tv::ushort code, tv::ushort shift = 0) {
        tv::TEvent e;
        e.what = tv::evKeyDown;
        e.keyDown.keyCode = code;
        e.keyDown.controlKeyState = shift;
        return add(e);
    }
    Script& text(const std::string& s) {
        for (char c : s) key(tv::ushort(tv::uchar(c)));
        return *this;
    }
    Script& command(tv::ushort cmd) {
        tv::TEvent e;
        e.what = tv::evCommand;
        e.message.command = cmd;
        e.message.infoPtr = nullptr;
        return add(e);
    }
    Script& mouse(tv::ushort what, int x, int y, tv::uchar buttons, tv::uchar flags = 0) {
        tv::TEvent e;
        e.what = what;
        e.mouse.where = tv::TPoint{x, y};
        e.mouse.buttons = buttons;
        e.mouse.eventFlags = flags;
        e.mouse.controlKeyState = 0;
        return add(e);
    }
    Script& click(int x, int y, tv::uchar buttons = tv::mbLeftButton) {
        mouse(tv::evMouseDown, x, y, buttons);
        return mouse(tv::evMouseUp, x, y, buttons);
    }
    // Runs `f` right before the next event is handed out.
    Script& then(std::function<void()> f) {
        pendingAction = std::move(f);
        return *this;
    }
    bool empty() const { return events.empty(); }

private:
    Script& add(const tv::TEvent& e) {
        events.push_back(e);
        actions.push_back(std::move(pendingAction));
        pendingAction = nullptr;
        return *this;
    }
    std::deque<tv::TEvent> events;
    std::deque<std::function<void()>> actions;
    std::function<void()> pendingAction;
};

class KitTest : public ::testing::Test {
protected:
    KitTest() { tv::TProgram::setEventSource(&script); }
    ~KitTest() override { tv::TProgram::setEventSource(nullptr); }

    // The text of a screen row as the video memory holds it (code page 437 bytes).
    std::string row(int y) {
        tv::TScreen::flush();
        std::string s;
        for (int x = 0; x < 80; ++x) s += char(pc.machine().mem.read8(0xB8000 + uint32_t(y * 80 + x) * 2));
        return s;
    }
    uint8_t attrAt(int x, int y) {
        tv::TScreen::flush();
        return pc.machine().mem.read8(0xB8000 + uint32_t(y * 80 + x) * 2 + 1);
    }

    sim::Pc pc;
    Script script;
};

}  // namespace tvtest
