#include "sim/machine.h"

#include <algorithm>
#include <utility>

#include "sim/boot.h"
#include "sim/dos/dos.h"
#include "sim/keyboard/keyboard.h"
#include "sim/video/mouse.h"
#include "sim/video/video.h"

namespace sim {

namespace {
constexpr int MAX_NESTING = 64;
constexpr Clock IDLE_SETTLE = 3 * CLOCKS_PER_TICK;
// Host stack a call must leave free: what a handler of any depth below the
// nesting limit needs, with room to spare for the sanitizers' larger frames.
constexpr size_t CALL_STACK_RESERVE = 256u << 10;

// Marks an instance active while one of its routines runs, so that freeing
// its memory meanwhile ends it only once the routine has returned.
class Activity {
public:
    Activity(Machine& m, Instance* inst) : m_(m), inst_(inst) {
        if (inst_) ++inst_->active;
    }
    ~Activity() {
        if (inst_ && --inst_->active == 0 && inst_->ended) end_instance(m_, inst_);
    }
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

private:
    Machine& m_;
    Instance* inst_;
};
}  // namespace

Machine::Machine(BiosSetup bios_setup) : setup(bios_setup) {
    previous_current_ = current_;
    current_ = this;
    power_on();
}

void Machine::power_on() {
    install_vector_table(*this);
    install_bios_data(*this);
    install_interrupt_controller(*this);
    install_timer(*this);
    install_bios_services(*this);
    install_keyboard(*this);
    install_video(*this);
    install_mouse(*this);
    install_dos(*this);
    cpu_ = std::make_unique<Fiber>([this] { cpu_main(); });
}

Machine::~Machine() {
    power_off();
    current_ = previous_current_;
}

// The CPU fiber is abandoned where it waits; its stack goes with it.
void Machine::power_off() {
    cpu_.reset();
    windows_session.reset();
    dos.reset();
    mouse.reset();
    video.reset();
    keyboard.reset();
}

void Machine::request_restart() {
    restart_pending_ = true;
    if (!on_cpu()) return;
    for (;;) yield_to_host();  // the host restarts the machine and drops this fiber
}

// Ctrl+Alt+Del: everything in memory goes and the machine starts as from
// power-on, on the same drive, with the clock running on (the date and the
// time of day survive, as a real PC's clock does).
void Machine::restart() {
    restart_pending_ = false;
    std::filesystem::path drive = dos->drive_c;
    DosDateTime date{dos->year, dos->month, dos->day, 0, 0};
    uint32_t ticks = mem.read16(0x46C) | (uint32_t(mem.read16(0x46E)) << 16);
    uint16_t reset_flag = mem.read16(0x472);  // 1234h: a warm start, as POST finds it
    power_off();
    std::fill(mem.bytes.get(), mem.bytes.get() + MEMORY_SIZE, uint8_t(0));
    window = MemoryWindow{};
    pic = Pic{};
    events_ = {};
    timers_ = {};
    first_timer_ = TIMER_SLOTS;
    due_ = ~Clock(0);
    if_flag_ = true;
    depth_ = 0;
    instance_ = nullptr;
    stack_ = pc::FarPtr{0xFFFE, 0x0000};
    entries_.clear();
    entry_memo_ = {};
    next_system_offset_.clear();
    low_ports_.reset(new PortHandler[LOW_PORTS]);
    high_ports_.clear();
    guest_ = nullptr;
    host_wanted_ = false;
    pm_ = nullptr;
    in_pm_ = false;
    reflection_ = {};
    jobs_.clear();
    job_running_ = false;
    windows_running = windows_standard = false;
    power_on();
    dos->drive_c = drive;
    set_date_time(*this, date);
    mem.write16(0x46C, uint16_t(ticks));
    mem.write16(0x46E, uint16_t(ticks >> 16));
    mem.write16(0x472, reset_flag);
    ++restarts;
    if (after_restart) after_restart(*this);
}

// ---------------------------------------------------------------- time

void Machine::schedule(Clock when, std::function<void()> fire) {
    events_.push(Event{when < now_ ? now_ : when, seq_++, std::move(fire)});
    update_due();
}

void Machine::set_timer(TimerSlot slot, Clock when, TimerFn fire) {
    timers_[slot] = Timer{when < now_ ? now_ : when, seq_++, fire};
    update_due();
}

void Machine::update_due() {
    int first = TIMER_SLOTS;
    for (int i = 0; i < TIMER_SLOTS; ++i) {
        const Timer& t = timers_[i];
        if (t.fire && (first == TIMER_SLOTS || t.when < timers_[first].when ||
                       (t.when == timers_[first].when && t.seq < timers_[first].seq)))
            first = i;
    }
    first_timer_ = first;
    due_ = events_.empty() ? ~Clock(0) : events_.top().when;
    if (first < TIMER_SLOTS && timers_[first].when < due_) due_ = timers_[first].when;
}

// Events and timers fire in the order of their times, and those due at the
// same time in the order they were set.
void Machine::run_due_events() {
    for (;;) {
        int t = first_timer_;
        bool timer_due = t < TIMER_SLOTS && timers_[t].when <= now_;
        bool event_due = !events_.empty() && events_.top().when <= now_;
        if (timer_due && (!event_due || timers_[t].when < events_.top().when ||
                          (timers_[t].when == events_.top().when && timers_[t].seq < events_.top().seq))) {
            Timer fired = timers_[t];
            timers_[t] = Timer{};
            update_due();
            fired.fire(*this, fired.when);
        } else if (event_due) {
            auto fire = std::move(const_cast<Event&>(events_.top()).fire);
            events_.pop();
            update_due();
            fire();
        } else {
            break;
        }
    }
    deliver_interrupts();
}

void Machine::charge(Clock clocks) {
    now_ += clocks;
    if (due_ <= now_) run_due_events();
    if (now_ >= budget_end_ && on_cpu()) yield_to_host();
}

// ---------------------------------------------------------------- interrupts

void Machine::set_interrupts_enabled(bool on) {
    if_flag_ = on;
    if (on) deliver_interrupts();
}

void Machine::raise_irq(int irq) {
    pic.irr = uint8_t(pic.irr | (1u << irq));
    deliver_interrupts();
}

void Machine::deliver_interrupts() {
    while (if_flag_ && depth_ < MAX_NESTING) {
        uint8_t pending = uint8_t(pic.irr & ~pic.imr);
        if (!pending) return;
        int irq = 0;
        while (!(pending & (1u << irq))) ++irq;
        // An IRQ in service blocks itself and every IRQ of lower priority.
        uint8_t blocking = uint8_t((1u << (irq + 1)) - 1);
        if (pic.isr & blocking) return;
        pic.irr = uint8_t(pic.irr & ~(1u << irq));
        pic.isr = uint8_t(pic.isr | (1u << irq));
        pc::Regs r{};
        r.flags = uint16_t(0x0002 | (if_flag_ ? pc::FLAG_IF : 0));
        if_flag_ = false;
        interrupt(uint8_t(0x08 + irq), r, true);
        if_flag_ = (r.flags & pc::FLAG_IF) != 0;
    }
}

pc::FarPtr Machine::vector(uint8_t n) const {
    return pc::FarPtr{mem.read16(n * 4u), mem.read16(n * 4u + 2)};
}

void Machine::set_vector(uint8_t n, pc::FarPtr p) {
    mem.write16(n * 4u, p.off);
    mem.write16(n * 4u + 2, p.seg);
}

pc::FarPtr Machine::add_entry(pc::FarPtr at, pc::Handler fn, Instance* owner) {
    entries_[pc::linear(at)] = Entry{fn, owner};
    return at;
}

pc::FarPtr Machine::add_system_entry(uint16_t seg, pc::Handler fn) {
    // The same routine keeps its address, so that host code asking again and
    // again (make_entry outside a program) neither fills the segment nor,
    // once its offsets wrap, hands out an address that is already taken.
    for (const auto& [at, e] : entries_)
        if (e.fn == fn && !e.owner && (at >> 4) >= seg && (at - (uint32_t(seg) << 4)) < 0x10000)
            return pc::FarPtr{uint16_t(at - (uint32_t(seg) << 4)), seg};
    uint16_t& off = next_system_offset_[seg];
    if (off == 0) off = 0x0100;
    pc::FarPtr at{off, seg};
    off = uint16_t(off + 4);
    // A real ROM routine starts with code; mark it with IRET so a dump shows something sane.
    mem.write8(pc::linear(at), 0xCF);
    return add_entry(at, fn, nullptr);
}

void Machine::remove_entries_of(Instance* owner) {
    std::erase_if(entries_, [owner](const auto& kv) { return kv.second.owner == owner; });
    entry_memo_.fill(EntryMemo{});
}

const Entry* Machine::find_entry_in_map(uint32_t linear) const {
    auto it = entries_.find(linear);
    if (it == entries_.end()) return nullptr;
    entry_memo_[(linear >> 2) % ENTRY_MEMO] = EntryMemo{linear, &it->second};
    return &it->second;
}

bool Machine::host_stack_below(size_t bytes) const {
    return on_cpu() && (guest_ ? guest_ : cpu_.get())->stack_left() < bytes;
}

bool Machine::call_entry(pc::FarPtr target, pc::Regs& r) {
    const Entry* e = find_entry(target);
    if (!e || !e->fn || depth_ >= MAX_NESTING || host_stack_below(CALL_STACK_RESERVE)) {
        ++stray_calls;
        return false;
    }
    pc::Handler fn = e->fn;
    Activity active(*this, e->owner);
    Instance* saved = instance_;
    int saved_depth = depth_;
    if (e->owner) instance_ = e->owner;
    ++depth_;
    fn(r);
    depth_ = saved_depth;
    instance_ = saved;
    return true;
}

void Machine::software_interrupt(uint8_t n, pc::Regs& r) {
    r.flags = uint16_t((r.flags & ~pc::FLAG_IF) | (if_flag_ ? pc::FLAG_IF : 0) | 0x0002);
    if_flag_ = false;
    interrupt(n, r, false);
    if_flag_ = (r.flags & pc::FLAG_IF) != 0;
    deliver_interrupts();
}

void Machine::interrupt(uint8_t n, pc::Regs& r, bool hardware) {
    if (!pm_ || (!hardware && !in_pm_)) {
        call_entry(vector(n), r);
        return;
    }
    bool was = in_pm_;
    in_pm_ = true;  // DPMI runs a hardware interrupt's handler in protected mode
    pc::FarPtr target = pm_->vectors[n];
    if (pc::is_null(target)) reflect_to_real_mode(n, r);
    else call_entry(target, r);
    in_pm_ = was;
}

// ---------------------------------------------------------------- protected mode

namespace {
constexpr uint16_t REFLECTION_SEG = 0xFD00;

template <uint8_t N>
void reflect(pc::Regs& r) {
    Machine::current().reflect_to_real_mode(N, r);
}

template <size_t... N>
constexpr std::array<pc::Handler, 256> reflectors(std::index_sequence<N...>) {
    return {&reflect<uint8_t(N)>...};
}
constexpr std::array<pc::Handler, 256> REFLECTORS = reflectors(std::make_index_sequence<256>{});
}  // namespace

void Machine::set_protected_mode(ProtectedModeTable* table) {
    pm_ = table;
    in_pm_ = table != nullptr;
}

pc::FarPtr Machine::reflection_entry(uint8_t n) {
    if (pc::is_null(reflection_[n])) reflection_[n] = add_system_entry(REFLECTION_SEG, REFLECTORS[n]);
    return reflection_[n];
}

void Machine::reflect_to_real_mode(uint8_t n, pc::Regs& r) {
    bool was = in_pm_;
    in_pm_ = false;
    call_entry(vector(n), r);
    in_pm_ = was;
}

uint16_t Machine::call_as_interrupt(pc::FarPtr target, pc::Regs& r) {
    uint16_t own_image = r.flags;
    r.flags = flags_image();
    if_flag_ = false;
    call_entry(target, r);
    uint16_t result = r.flags;
    r.flags = own_image;
    if_flag_ = (result & pc::FLAG_IF) != 0;
    deliver_interrupts();
    return result;
}

// ---------------------------------------------------------------- ports

void Machine::map_port(uint16_t port, PortHandler h) {
    if (port < LOW_PORTS) low_ports_[port] = std::move(h);
    else high_ports_[port] = std::move(h);
}

const PortHandler* Machine::port_handler(uint16_t port) const {
    if (port < LOW_PORTS) return &low_ports_[port];
    auto it = high_ports_.find(port);
    return it == high_ports_.end() ? nullptr : &it->second;
}

uint8_t Machine::in(uint16_t port) {
    charge(1);
    const PortHandler* h = port_handler(port);
    return (h && h->read) ? h->read() : 0xFF;
}

void Machine::out(uint16_t port, uint8_t value) {
    charge(1);
    const PortHandler* h = port_handler(port);
    if (h && h->write) h->write(value);
    deliver_interrupts();
}

// ---------------------------------------------------------------- the CPU and the host

bool Machine::is_idle() const {
    if ((!waiting_for_key_ && cpu_busy()) || keyboard_has_pending_input(*this)) return false;
    // Settled: no key or job for a while, and the program has been waiting
    // for a key all that time, so whatever it drew after its first wait
    // (a program polling the keyboard draws between polls) is on the screen.
    return now_ - activity_at_ >= IDLE_SETTLE && now_ - key_wait_since_ >= IDLE_SETTLE;
}

void Machine::idle(Clock target) {
    if (on_cpu() && (now_ >= budget_end_ || (stop_when_idle_ && is_idle()))) yield_to_host();
    bool was = if_flag_;
    if_flag_ = true;  // a waiting BIOS routine runs with interrupts enabled
    Clock until = budget_end_ < target ? budget_end_ : target;
    if (due_ < until) until = due_;
    if (until > now_) now_ = until;
    run_due_events();
    if_flag_ = was;
}

void Machine::post_to_cpu(std::function<void()> job) { jobs_.push_back(std::move(job)); }

void Machine::cpu_main() {
    for (;;) {
        if (jobs_.empty()) {
            idle_between_jobs();
            continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        job_running_ = true;
        run_outside_programs(job);
        job_running_ = false;
        note_activity();
        yield_to_host();  // let the host see the job end at once
    }
}

void Machine::idle_between_jobs() {
    run_outside_programs([this] { idle(); });
}

// An exit (a vector left on DOS's terminate entry, say) that reaches no
// program: nothing to end; the machine goes on as the shell would.
void Machine::run_outside_programs(const std::function<void()>& work) {
    CpuState saved = save_cpu_state();
    try {
        work();
    } catch (const ProgramExit&) {
        ++stray_calls;
        restore_cpu_state(saved);
        indos(*this) = 0;
        dos->current_psp = dos->root_psp;
    }
}

void Machine::yield_to_host() {
    if (guest_) {
        host_wanted_ = true;
        guest_->yield();
    } else {
        cpu_->yield();
    }
}

void Machine::run_guest(Fiber& f) {
    Fiber* saved = guest_;
    guest_ = &f;
    for (;;) {
        f.resume();
        if (!host_wanted_) break;
        host_wanted_ = false;
        guest_ = saved;
        yield_to_host();
        guest_ = &f;
    }
    guest_ = saved;
}

void Machine::resume_cpu(Clock until, bool stop_when_idle) {
    Machine* saved = current_;
    current_ = this;
    budget_end_ = until;
    stop_when_idle_ = stop_when_idle;
    cpu_->resume();
    if (restart_pending_) restart();
    current_ = saved;
}

void Machine::run_for(Clock duration) {
    Clock until = now_ + duration;
    while (now_ < until) resume_cpu(until, false);
}

bool Machine::run_until_idle(Clock limit) {
    Clock until = now_ + limit;
    do {
        resume_cpu(until, true);
        if (is_idle() || (!cpu_busy() && !keyboard_has_pending_input(*this))) return true;
    } while (now_ < until);
    return false;
}

}  // namespace sim
