// Input of a test program: host actions to run inside the program, key
// events handed over directly, then the PC's own keyboard and mouse.
#pragma once
#include <deque>
#include <functional>

#include "tv/tv.h"

namespace dialogtest {

class ProgramInput : public tv::TEventSource {
public:
    void getEvent(tv::TEvent& e) override {
        ++polls;
        while (!actions.empty()) {
            auto f = std::move(actions.front());
            actions.pop_front();
            f();
        }
        if (!events.empty()) {
            e = events.front();
            events.pop_front();
            return;
        }
        bios.getEvent(e);
    }
    std::deque<std::function<void()>> actions;
    std::deque<tv::TEvent> events;
    tv::TEventQueue bios;
    int polls = 0;  // how often the program asked for an event
};

}  // namespace dialogtest
