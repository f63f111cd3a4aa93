// Tasks: module instances on fibers of their own, and the scheduler that
// switches between them at their yield points only.
#include <algorithm>

#include "pc/memory.h"
#include "sim/dos/dos.h"
#include "win16/system.h"

namespace win16 {

namespace {

// Virtual time one task switch costs, so that tasks that only peek and yield
// still let the machine's time (and its interrupts) go on.
constexpr sim::Clock SWITCH_COST = sim::us_to_clocks(50);

uint16_t paras(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

void task_body(System& s, Task& t) {
    int code = 0;
    try {
        if (!t.killed) {
            HINSTANCE hinst = t.instance->data_seg;
            pc::FarPtr cmdline{pc::PSP_TAIL, t.htask};
            if (t.module->main) code = t.module->main(hinst, t.prev, cmdline, t.show);
            else if (t.module->image.win_main) code = t.module->image.win_main(hinst, t.prev, cmdline, t.show);
        }
    } catch (const sim::ProgramExit& e) {
        code = e.code;
    } catch (const TaskKilled&) {
        code = t.exit_code;
    }
    t.exit_code = code;
    first_yield(s, t);  // a task that ends before it yields releases its starter too
}

bool runnable(System& s, Task& t) {
    if (t.ended || !t.fiber) return false;
    if (t.killed) return true;
    switch (t.wait) {
        case Wait::none:
        case Wait::yield: return true;
        case Wait::message: return has_message_for(s, t);
        case Wait::reply: return !t.sent.empty() || (t.awaiting && t.awaiting->done);
        case Wait::child: return t.child_started || !t.sent.empty();
    }
    return false;
}

Task* pick(System& s) {
    while (!s.directed.empty()) {
        Task* t = s.directed.front();
        s.directed.pop_front();
        if (runnable(s, *t)) return t;
    }
    size_t n = s.task_list.size();
    for (size_t i = 0; i < n; ++i) {
        Task* t = s.task_list[(s.round_robin + i) % n].get();
        if (runnable(s, *t)) {
            s.round_robin = (s.round_robin + i + 1) % n;
            return t;
        }
    }
    return nullptr;
}

}  // namespace

void first_yield(System& s, Task& t) {
    if (t.has_yielded) return;
    t.has_yielded = true;
    if (t.starter) {
        t.starter->child_started = true;
        s.directed.push_front(t.starter);
        t.starter = nullptr;
    }
}

int create_task(System& s, const RegisteredModule& mod, const std::string& path, const std::string& tail, INT show,
                Task*& out) {
    sim::Machine& m = s.m;
    const sim::Program* prog = sim::programs().find(mod.name);
    if (!prog) return 11;
    const ModuleImage& img = mod.image;
    uint32_t data_bytes = uint32_t(paras(img.data_size)) * 16 + img.heap_size + img.stack_size;
    if (data_bytes > 0xFFF0) return 0;
    std::string cut = tail.substr(0, 126);
    sim::Instance* inst = nullptr;
    sim::NewInstance want{prog, path, cut, s.win_psp, true, uint16_t(paras(img.heap_size + img.stack_size))};
    if (int err = sim::create_instance(m, want, inst)) return err == 8 ? 0 : err;
    inst->windows = true;
    initialise_data(m, *inst, img);
    // WinMain's lpszCmdLine: the tail at PSP:81h, zero-terminated.
    for (size_t i = 0; i < cut.size(); ++i) m.mem.write8((uint32_t(inst->psp) << 4) + pc::PSP_TAIL + i, uint8_t(cut[i]));
    m.mem.write8((uint32_t(inst->psp) << 4) + pc::PSP_TAIL + cut.size(), 0);

    auto t = std::make_unique<Task>();
    t->htask = inst->psp;
    t->seq = s.next_task_seq++;
    t->module = &mod;
    t->instance = inst;
    for (const auto& other : s.task_list)
        if (other->module == &mod) t->prev = other->instance->data_seg;
    t->path = path;
    t->tail = cut;
    t->show = INT(show);
    uint32_t top = uint32_t(paras(img.data_size) + paras(img.heap_size + img.stack_size)) * 16 - 2;
    t->cpu = sim::Machine::CpuState{0, inst, true, pc::FarPtr{uint16_t(top > 0xFFFE ? 0xFFFE : top), inst->data_seg}};
    t->dta = pc::FarPtr{0x80, inst->psp};
    t->cwd = m.dos->cwd;
    t->drive = m.dos->current_drive;
    t->capacity = s.faults_.queue_capacity;
    Task* raw = t.get();
    raw->fiber = std::make_unique<sim::Fiber>([&s, raw] { task_body(s, *raw); });
    s.task_list.push_back(std::move(t));
    s.dirty_ = true;
    out = raw;
    return 0;
}

void run_task(System& s, Task& t) {
    sim::Machine& m = s.m;
    sim::Dos& d = *m.dos;
    sim::Machine::CpuState caller = m.save_cpu_state();
    uint16_t caller_psp = d.current_psp;
    pc::FarPtr caller_dta = d.dta;
    std::string caller_cwd = d.cwd;
    uint8_t caller_drive = d.current_drive;
    Task* outer = s.current;

    m.restore_cpu_state(t.cpu);
    d.current_psp = t.htask;
    d.dta = t.dta;
    d.cwd = t.cwd;
    d.current_drive = t.drive;
    s.current = &t;
    m.note_activity();
    m.run_guest(*t.fiber);
    t.cpu = m.save_cpu_state();
    t.dta = d.dta;
    t.cwd = d.cwd;
    t.drive = d.current_drive;
    s.current = outer;
    m.restore_cpu_state(caller);
    d.current_psp = caller_psp;
    d.dta = caller_dta;
    d.cwd = caller_cwd;
    d.current_drive = caller_drive;
    if (t.fiber->finished()) end_task(s, t);
}

void end_task(System& s, Task& t) {
    t.ended = true;
    destroy_windows_of(s, t);
    // What it was serving and what waits for it: their senders get 0.
    for (SentMessage* sm = t.serving; sm; sm = sm->outer) answer(s, *sm, 0);
    t.serving = nullptr;
    for (SentMessage* sm : t.sent) answer(s, *sm, 0);
    t.sent.clear();
    t.posted.clear();
    t.timers.clear();
    // Its own hook procedures and window classes go with its code.
    drop_hooks_of(s, t.instance, false);
    std::erase_if(s.classes, [&](const WindowClass& c) {
        const sim::Entry* e = s.m.find_entry(c.proc);
        return e && e->owner == t.instance;
    });
    sim::release_instance(s.m, t.instance);
    t.instance = nullptr;
    s.dirty_ = true;
    if (desktop_hooks().task_ended) desktop_hooks().task_ended(t.module->name, t.exit_code);
    t.fiber.reset();  // finished: its stack can go
    for (const auto& other : s.task_list)
        if (other->starter == &t) other->starter = nullptr;
    s.history.push_back(EndedTask{t.seq, t.htask, t.module->name, t.exit_code});
    if (s.history.size() > ENDED_TASKS_KEPT) s.history.pop_front();
    auto it = std::find_if(s.task_list.begin(), s.task_list.end(), [&](const auto& p) { return p.get() == &t; });
    if (it == s.task_list.end()) return;
    size_t at = size_t(it - s.task_list.begin());
    s.ended_tasks.push_back(std::move(*it));
    s.task_list.erase(it);
    if (s.round_robin > at) --s.round_robin;
}

void release_ended_tasks(System& s) {
    if (s.ended_tasks.empty()) return;
    std::erase_if(s.directed, [](const Task* t) { return t->ended && t->pinned == 0; });
    std::erase_if(s.ended_tasks, [](const auto& t) { return t->pinned == 0; });
}

bool scheduler_turn(System& s) {
    Task* t = pick(s);
    if (!t) return false;
    run_task(s, *t);
    s.m.charge(SWITCH_COST);
    return true;
}

void wait_point(System& s, Wait w) {
    Task* t = s.current;
    if (!t) {
        // The scheduler itself waits: let the tasks (or time) run once.
        if (!scheduler_turn(s)) {
            s.m.note_key_wait();
            s.m.idle();
        }
        return;
    }
    t->wait = w;
    first_yield(s, *t);
    t->fiber->yield();
    t->wait = Wait::none;
    if (t->killed) throw TaskKilled{};
}

void kill_tasks(System& s) {
    while (!s.task_list.empty()) {  // an ended task leaves the list
        Task& t = *s.task_list.front();
        t.killed = true;
        while (!t.ended) run_task(s, t);
    }
}

// ---------------------------------------------------------------- KERNEL

void Yield() { wait_point(sys(), Wait::yield); }

HTASK GetCurrentTask() {
    Task* t = sys().current;
    return t ? t->htask : 0;
}

BOOL SetMessageQueue(INT cMsg) {
    Task* t = sys().current;
    if (!t || cMsg <= 0 || cMsg > 120) return FALSE;
    t->posted.clear();
    t->capacity = UINT(cMsg);
    return TRUE;
}

DWORD GetTickCount() { return sys().tick_count(); }
DWORD GetCurrentTime() { return sys().tick_count(); }

}  // namespace win16
