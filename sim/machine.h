// The virtual PC: memory, time, interrupt controller, ports, the CPU's
// interrupt flag and the far entry points through which host code is reached.
#pragma once
#include <array>
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "pc/cpu.h"
#include "sim/fiber.h"

namespace sim {

// Virtual time counts input clocks of the programmable interval timer.
using Clock = uint64_t;
constexpr Clock CLOCKS_PER_SECOND = 1193182;
constexpr Clock CLOCKS_PER_TICK = 65536;  // 18.2 Hz timer interrupt
constexpr Clock ms_to_clocks(uint64_t ms) { return ms * CLOCKS_PER_SECOND / 1000; }
constexpr Clock us_to_clocks(uint64_t us) { return us * CLOCKS_PER_SECOND / 1000000; }

constexpr uint32_t MEMORY_SIZE = 0x100000;

struct Memory {
    std::unique_ptr<uint8_t[]> bytes{new uint8_t[MEMORY_SIZE]()};
    uint8_t* at(uint32_t linear) { return &bytes[linear & (MEMORY_SIZE - 1)]; }
    uint8_t* at(uint16_t seg, uint16_t off) { return at((uint32_t(seg) << 4) + off); }
    uint8_t read8(uint32_t a) const { return bytes[a & (MEMORY_SIZE - 1)]; }
    // One load where the word does not wrap at the end of the megabyte.
    uint16_t read16(uint32_t a) const {
        a &= MEMORY_SIZE - 1;
        if (a + 1 < MEMORY_SIZE) [[likely]] return uint16_t(bytes[a] | (bytes[a + 1] << 8));
        return uint16_t(read8(a) | (read8(a + 1) << 8));
    }
    void write8(uint32_t a, uint8_t v) { bytes[a & (MEMORY_SIZE - 1)] = v; }
    void write16(uint32_t a, uint16_t v) { write8(a, uint8_t(v)), write8(a + 1, uint8_t(v >> 8)); }
};

// The 8259 interrupt controller, master only: IRQ 0 to 7, INT 08h to 0Fh.
struct Pic {
    uint8_t imr = 0;  // mask register, port 21h
    uint8_t irr = 0;  // requests waiting
    uint8_t isr = 0;  // in service until end-of-interrupt
};

struct Event {
    Clock when;
    uint64_t seq;
    std::function<void()> fire;
    bool operator>(const Event& o) const { return when != o.when ? when > o.when : seq > o.seq; }
};

// A device that answers the CPU's memory accesses in [begin, end) in place of
// plain memory: the EGA/VGA planes behind A000h. The platform's peeks, pokes
// and far copies go through Machine::cpu_read8/cpu_write8; host code that
// uses `mem` directly sees the plain bytes.
struct MemoryWindow {
    uint32_t begin = 0;
    uint32_t end = 0;  // equal to begin: nothing mapped
    std::function<uint8_t(uint32_t linear)> read;
    std::function<void(uint32_t linear, uint8_t value)> write;
};

class Machine;

// What fires when a timer slot's time has come; `when` is the time it was set for.
using TimerFn = void (*)(Machine& m, Clock when);

// Timers re-armed all the time (the 18.2 Hz tick, the keyboard's next byte)
// have a slot each instead of an event per firing. Setting a slot replaces
// the time it was set for.
enum TimerSlot { TIMER_TICK, TIMER_KEYBOARD, TIMER_SLOTS };

struct PortHandler {
    std::function<uint8_t()> read;
    std::function<void(uint8_t)> write;
};

struct Program;   // a registered program (sim/dos/programs.h)
struct Instance;  // a running or resident copy of one

// A host routine reachable through a far address.
struct Entry {
    pc::Handler fn = nullptr;
    Instance* owner = nullptr;  // null for BIOS and DOS routines
};

struct Keyboard;  // sim/keyboard: keyboard, 8042 and BIOS keyboard state
struct Video;     // sim/video: adapter state and BIOS video
struct Mouse;     // sim/video/mouse.h: INT 33h driver
struct Dos;       // sim/dos: the DOS kernel

struct Tone {
    Clock start;
    Clock end;  // equals start while the tone still sounds
    uint32_t hz;
};

// The protected-mode interrupt vectors of a Windows session. An entry that a
// program has not replaced reflects the interrupt into real mode: the vector
// at 0:0 runs with the registers as they are (Machine::reflection_entry).
struct ProtectedModeTable {
    std::array<pc::FarPtr, 256> vectors{};
};

// Settings of the BIOS set-up that power-on follows.
struct BiosSetup {
    bool numlock_at_boot = true;  // as PC BIOSes of the time start
};

class Machine {
public:
    explicit Machine(BiosSetup setup = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine the platform calls of the running code reach.
    // Inline: every platform call asks for it.
    static Machine& current() { return *current_; }
    static Machine* current_or_null() { return current_; }

    BiosSetup setup;
    Memory mem;
    MemoryWindow window;
    Pic pic;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<Video> video;
    std::unique_ptr<Mouse> mouse;
    std::unique_ptr<Dos> dos;

    // ---- memory as the CPU sees it: plain memory or the device mapped there
    // Whether [at, at + count) is plain memory: inside the megabyte (no wrap
    // at its end) and clear of the device window, so `mem` serves it as is.
    bool is_plain(uint32_t at, uint32_t count) const {
        if (at + count > MEMORY_SIZE) return false;
        return at + count <= window.begin || at >= window.end;
    }
    uint8_t cpu_read8(uint32_t linear) {
        linear &= MEMORY_SIZE - 1;
        return linear - window.begin < window.end - window.begin ? window.read(linear) : mem.read8(linear);
    }
    void cpu_write8(uint32_t linear, uint8_t value) {
        linear &= MEMORY_SIZE - 1;
        if (linear - window.begin < window.end - window.begin) window.write(linear, value);
        else mem.write8(linear, value);
    }

    // ---- time and events
    Clock now() const { return now_; }
    void schedule(Clock when, std::function<void()> fire);
    void set_timer(TimerSlot slot, Clock when, TimerFn fire);
    // Runs every event that is due and delivers the interrupts they raise.
    void run_due_events();
    // Costs of platform calls, so that code polling a port or a BIOS call sees time pass.
    void charge(Clock clocks);

    // ---- the CPU's interrupt flag and hardware interrupts
    bool interrupts_enabled() const { return if_flag_; }
    void set_interrupts_enabled(bool on);
    uint16_t flags_image() const { return if_flag_ ? uint16_t(0x0002 | pc::FLAG_IF) : uint16_t(0x0002); }
    void raise_irq(int irq);
    void deliver_interrupts();

    // ---- entry points and interrupts
    pc::FarPtr add_entry(pc::FarPtr at, pc::Handler fn, Instance* owner);
    void remove_entries_of(Instance* owner);
    // Found in the memo inline (the entries called on every key byte, tick
    // and message), else in the map.
    const Entry* find_entry(pc::FarPtr at) const {
        uint32_t linear = pc::linear(at);
        const EntryMemo& memo = entry_memo_[(linear >> 2) % ENTRY_MEMO];
        return memo.at == linear ? memo.entry : find_entry_in_map(linear);
    }
    // False when nothing ran there (a stray call, counted).
    bool call_entry(pc::FarPtr target, pc::Regs& r);
    void software_interrupt(uint8_t n, pc::Regs& r);
    uint16_t call_as_interrupt(pc::FarPtr target, pc::Regs& r);
    pc::FarPtr vector(uint8_t n) const;
    void set_vector(uint8_t n, pc::FarPtr p);
    // BIOS and DOS routines live in ROM and DOS segments; each gets its own address.
    pc::FarPtr add_system_entry(uint16_t seg, pc::Handler fn);
    // Calls that reached an address with no routine, or nested too deep, and
    // exits with no program to end: the virtual PC returns from them as from
    // an IRET and counts them.
    int stray_calls = 0;
    // Whether the CPU fiber's host stack has less than `bytes` left, so that
    // what nests deeper (a program exec) must be refused.
    bool host_stack_below(size_t bytes) const;

    // What a program exit unwinds past: restored where the program was started.
    struct CpuState {
        int depth;
        Instance* instance;
        bool interrupts;
        pc::FarPtr stack;
    };
    CpuState save_cpu_state() const { return CpuState{depth_, instance_, if_flag_, stack_}; }
    void restore_cpu_state(const CpuState& s) { depth_ = s.depth, instance_ = s.instance, if_flag_ = s.interrupts, stack_ = s.stack; }
    // A program starts with no handler nesting of its own: exec nests as deep
    // as memory allows, and only the handlers within one program are limited.
    void start_nesting() { depth_ = 0; }

    Instance* running_instance() const { return instance_; }
    void set_running_instance(Instance* i) { instance_ = i; }

    // ---- ports
    void map_port(uint16_t port, PortHandler h);
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    pc::FarPtr stack() const { return stack_; }
    void set_stack(pc::FarPtr s) { stack_ = s; }

    // ---- speaker, driven by timer channel 2 and port 61h
    std::vector<Tone> tones;

    // ---- INT 2Fh answers "Windows running" (1600h, 4680h) when set; in
    // standard mode (WIN /S) 1600h says "no enhanced mode".
    bool windows_running = false;
    bool windows_standard = false;
    // ---- Ctrl+Alt+Del: the keyboard BIOS asks for a restart; the machine
    // restarts as soon as control is back with the host, then calls
    // `after_restart` (the harness boots the shell from the drive there).
    void request_restart();
    std::function<void(Machine&)> after_restart;
    int restarts = 0;

    // The Windows session of this machine (win16), created on first use.
    std::shared_ptr<void> windows_session;

    // ---- protected mode (a Windows session)
    // With a table set, hardware interrupts always use it, and software
    // interrupts use it while the CPU is in protected mode (from setting the
    // table on, except while a reflected call runs the real-mode handler).
    void set_protected_mode(ProtectedModeTable* table);
    ProtectedModeTable* protected_mode_table() const { return pm_; }
    bool in_protected_mode() const { return pm_ && in_pm_; }
    // The entry that reflects INT n into real mode.
    pc::FarPtr reflection_entry(uint8_t n);
    void reflect_to_real_mode(uint8_t n, pc::Regs& r);
    // ---- INT 13h: every call, and virtual time one sector transfer takes
    int disk_calls = 0;
    Clock disk_sector_time = ms_to_clocks(2);

    // ---- waiting and the host
    // Called by BIOS and DOS code that waits with interrupts enabled: lets virtual
    // time run to the next event, or hands control back to the host when the time
    // it granted is used up or the machine has gone idle.
    void idle(Clock until = ~Clock(0));
    // A program asked for a key and none was there / input arrived or was consumed.
    void note_key_wait() {
        if (!waiting_for_key_) key_wait_since_ = now_;
        waiting_for_key_ = true;
    }
    void note_activity() { activity_at_ = now_; waiting_for_key_ = false; }
    // The program did other work (files, programs, memory): a key wait begins anew.
    void note_work() { waiting_for_key_ = false; }
    // Idle: the foreground program waits for a key, no input is pending, and this
    // has held for three timer ticks (so queued playback and popups have started).
    bool is_idle() const;

    // The CPU runs guest code on a fiber of its own; the host resumes it with a
    // time budget. `start` queues a routine to run there (a program exec).
    void post_to_cpu(std::function<void()> job);
    void run_for(Clock duration);
    // Runs until idle or until `limit` has passed; returns whether it went idle.
    bool run_until_idle(Clock limit);
    bool cpu_busy() const { return !jobs_.empty() || job_running_; }
    bool on_cpu() const { return cpu_ && cpu_->is_current(); }
    // Runs guest code on a fiber of its own (a Windows task), called on the
    // CPU fiber: returns when `f` yields or ends; when code on `f` needs the
    // host meanwhile, the CPU fiber yields to the host and resumes `f` after.
    void run_guest(Fiber& f);
    Fiber* guest_fiber() const { return guest_; }

private:
    void power_on();
    void power_off();
    void restart();
    bool restart_pending_ = false;
    void cpu_main();
    void idle_between_jobs();
    void run_outside_programs(const std::function<void()>& work);
    void resume_cpu(Clock until, bool stop_when_idle);
    void yield_to_host();
    void iret_stub_call(pc::Regs&) {}
    void interrupt(uint8_t n, pc::Regs& r, bool hardware);

    Clock now_ = 0;
    uint64_t seq_ = 0;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events_;
    struct Timer {
        Clock when = ~Clock(0);  // not set
        uint64_t seq = 0;
        TimerFn fire = nullptr;
    };
    std::array<Timer, TIMER_SLOTS> timers_{};
    int first_timer_ = TIMER_SLOTS;  // the slot due first, or TIMER_SLOTS when none is set
    Clock due_ = ~Clock(0);          // when the first event or timer is due
    void update_due();
    bool if_flag_ = true;
    int depth_ = 0;
    Instance* instance_ = nullptr;
    pc::FarPtr stack_{0xFFFE, 0x0000};
    std::unordered_map<uint32_t, Entry> entries_;
    // The entries called most (the handlers of every key byte and tick) found
    // without hashing: a direct-mapped memo of found entries. Pointers into an
    // unordered_map survive inserts and rehashes; removal clears the memo.
    static constexpr size_t ENTRY_MEMO = 16;
    struct EntryMemo {
        uint32_t at = ~0u;
        const Entry* entry = nullptr;
    };
    mutable std::array<EntryMemo, ENTRY_MEMO> entry_memo_{};
    const Entry* find_entry_in_map(uint32_t linear) const;
    std::unordered_map<uint16_t, uint16_t> next_system_offset_;
    // Ports below 400h (all a PC/AT has on its board) in a flat table.
    static constexpr uint16_t LOW_PORTS = 0x400;
    std::unique_ptr<PortHandler[]> low_ports_{new PortHandler[LOW_PORTS]};
    std::unordered_map<uint16_t, PortHandler> high_ports_;
    const PortHandler* port_handler(uint16_t port) const;

    std::unique_ptr<Fiber> cpu_;
    Fiber* guest_ = nullptr;  // the fiber guest code runs on; null: the CPU fiber
    bool host_wanted_ = false;
    ProtectedModeTable* pm_ = nullptr;
    bool in_pm_ = false;
    std::array<pc::FarPtr, 256> reflection_{};
    std::vector<std::function<void()>> jobs_;
    bool job_running_ = false;
    Clock budget_end_ = 0;
    bool stop_when_idle_ = false;
    Clock activity_at_ = 0;
    Clock key_wait_since_ = 0;  // when the current wait for a key began
    bool waiting_for_key_ = false;
    Machine* previous_current_ = nullptr;
    static inline Machine* current_ = nullptr;
};

}  // namespace sim
