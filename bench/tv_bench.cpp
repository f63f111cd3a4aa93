// The kit redraws the whole view tree whenever something changed, and writes
// the cells that differ into video memory. This measures a full redraw of the
// desktop with an open dialog, as a ratio to copying the 4000-byte screen
// into video memory once, both measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "pc/memory.h"
#include "sim/harness.h"
#include "tv/tv.h"

namespace {

using Clock = std::chrono::steady_clock;

tv::TDialog* openDialog() {
    using namespace tv;
    auto* d = new TDialog(TRect(10, 3, 68, 20), "Keyboard lock");
    auto* hotKey = new TInputLine(TRect(46, 5, 50, 6), 2);
    d->insert(hotKey);
    d->insert(new TLabel(TRect(45, 3, 54, 4), "~K~ey", hotKey));
    d->insert(new TRadioButtons(TRect(4, 8, 44, 10), new TSItem("Mouse ~o~n", new TSItem("Mouse o~f~f", nullptr))));
    auto* keys = new TInputLine(TRect(4, 12, 54, 13), 140);
    d->insert(keys);
    d->insert(new TLabel(TRect(3, 11, 53, 12), "Keys ~a~fter login", keys));
    d->insert(new TButton(TRect(7, 14, 23, 16), "O~K~", cmOK, bfNormal));
    d->insert(new TButton(TRect(34, 14, 50, 16), "Cancel", cmCancel, bfNormal));
    d->insert(new TCheckBoxes(TRect(4, 3, 44, 6),
                              new TSItem("Right Shift", new TSItem("Left Shift", new TSItem("Right Alt",
                              new TSItem("Left Alt", new TSItem("Right Ctrl", new TSItem("Left Ctrl", nullptr))))))));
    d->insert(new TStaticText(TRect(3, 2, 44, 3), "Modifiers of the hot key"));
    return d;
}

// Average host time of one copy of the whole text screen into video memory.
double screenCopySeconds() {
    std::vector<uint16_t> cells(80 * 25, 0x1F41);
    constexpr int copies = 20000;
    auto start = Clock::now();
    for (int i = 0; i < copies; ++i) {
        cells[size_t(i % 2000)] ^= 1;
        pc::far_write(pc::FarPtr{0, 0xB800}, cells.data(), uint16_t(cells.size() * 2));
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / copies;
}

template <class Redraw>
void measure(benchmark::State& state, Redraw redraw) {
    sim::Pc pc;
    tv::TApplication app;
    tv::TDialog* dialog = openDialog();
    tv::TProgram::deskTop->insert(dialog);
    double copy = screenCopySeconds();
    double total = 0;
    uint64_t n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        redraw();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++n;
    }
    state.counters["ratio_to_screen_copy"] = n ? (total / double(n)) / copy : 0;
    tv::destroy(dialog);
}

// Everything drawn and every cell written to the screen.
void BM_TvFullRedrawAndPresent(benchmark::State& state) {
    measure(state, [] {
        tv::TScreen::repaintAll();
        tv::TScreen::flush();
    });
}
BENCHMARK(BM_TvFullRedrawAndPresent);

// Everything drawn; only changed cells written (none here), as after a keystroke.
void BM_TvFullRedrawUnchangedScreen(benchmark::State& state) {
    measure(state, [] {
        tv::TScreen::invalidate();
        tv::TScreen::flush();
    });
}
BENCHMARK(BM_TvFullRedrawUnchangedScreen);

}  // namespace
