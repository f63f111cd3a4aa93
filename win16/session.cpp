// The host's view of the session: read-only snapshots of the substitute's state.
#include <algorithm>

#include "sim/harness.h"
#include "win16/system.h"

namespace win16 {

namespace {
DesktopHooks& hooks_store() {
    static DesktopHooks hooks;
    return hooks;
}
}  // namespace

void set_desktop_hooks(DesktopHooks hooks) { hooks_store() = std::move(hooks); }
const DesktopHooks& desktop_hooks() { return hooks_store(); }

System& new_system(sim::Machine& m) {
    m.windows_session = std::make_shared<System>(m);
    return *static_cast<System*>(m.windows_session.get());
}

Session& session(sim::Machine& m) { return system_of(m); }

int Diagnostics::stray_far_calls() const {
    sim::Machine* m = sim::Machine::current_or_null();
    return m ? m->stray_calls : 0;
}

std::vector<HWND> System::windows() const {
    std::vector<HWND> out;
    for (const auto& [h, w] : window_table) out.push_back(h);
    return out;
}

std::optional<WindowInfo> System::window(HWND hwnd) const {
    auto it = window_table.find(hwnd);
    if (it == window_table.end()) return std::nullopt;
    const Window& w = it->second;
    WindowInfo info;
    info.hwnd = w.hwnd;
    info.parent = w.parent;
    info.task = w.task ? w.task->htask : 0;
    info.class_name = w.class_name;
    info.title = w.title;
    info.style = w.style;
    info.visible = w.visible;
    info.enabled = !(w.style & WS_DISABLED);
    info.iconic = w.iconic;
    info.x = w.x, info.y = w.y, info.width = w.width, info.height = w.height;
    info.lines = w.lines;
    return info;
}

HWND System::find_window(const std::string& class_name, const std::string& title) const {
    for (HWND h : zorder) {
        const Window& w = window_table.at(h);
        if (upper(w.class_name) == upper(class_name) && upper(w.title) == upper(title)) return h;
    }
    return 0;
}

std::vector<TaskInfo> System::tasks() const {
    std::vector<std::pair<uint64_t, TaskInfo>> all;
    for (const EndedTask& e : history) {
        TaskInfo info;
        info.task = e.htask;
        info.module = e.module;
        info.alive = false;
        info.exit_code = e.exit_code;
        all.emplace_back(e.seq, info);
    }
    for (const auto& t : task_list) {
        TaskInfo info;
        info.task = t->htask;
        info.module = t->module ? t->module->name : "";
        info.instance = t->instance ? t->instance->data_seg : 0;
        info.exit_code = t->exit_code;
        info.queued = t->posted.size();
        info.queue_capacity = t->capacity;
        all.emplace_back(t->seq, info);
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TaskInfo> out;
    for (auto& [seq, info] : all) out.push_back(std::move(info));
    return out;
}

int System::exit_code(const std::string& module) const {
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->module == upper(module)) return it->exit_code;
    return -1;
}

std::vector<MSG> System::queue(HTASK task) const {
    for (const auto& t : task_list)
        if (t->htask == task) return {t->posted.begin(), t->posted.end()};
    return {};
}

std::vector<HookInfo> System::hooks() const {
    std::vector<HookInfo> out;
    for (const Hook& h : hook_chain) {
        if (h.removed) continue;
        HookInfo info;
        info.hook = h.id;
        info.proc = h.proc;
        info.module = h.owner && h.owner->program ? h.owner->program->name : "";
        out.push_back(info);
    }
    return out;
}

std::vector<ModuleInfo> System::modules() const {
    std::vector<ModuleInfo> out;
    for (const auto& lib : libraries) {
        ModuleInfo info;
        info.name = lib->module->name;
        info.module = lib->hmodule;
        info.library = true;
        info.usage = lib->usage;
        info.data_seg = lib->instance ? lib->instance->data_seg : 0;
        info.unlock_calls = lib->unlock_calls;
        info.wep_calls = lib->wep_calls;
        info.last_wep_code = lib->last_wep_code;
        out.push_back(info);
    }
    std::map<std::string, int> instances;
    for (const auto& t : task_list)
        if (t->module) ++instances[t->module->name];
    for (const auto& [name, n] : instances) {
        ModuleInfo info;
        info.name = name;
        info.usage = n;
        out.push_back(info);
    }
    return out;
}

DWORD System::tick_count() const {
    if (!running_) return 0;
    // Advanced per timer tick, in milliseconds since the session started.
    sim::Clock ticks = (m.now() - start_clock) / sim::CLOCKS_PER_TICK;
    return DWORD(ticks * sim::CLOCKS_PER_TICK * 1000 / sim::CLOCKS_PER_SECOND);
}

}  // namespace win16
