// Windows modules (programs and libraries), their registration, and far Pascal
// calls on the guest stack.
//
// A module declares its image once and registers it before machines boot:
//
//     struct DemoData { int16_t calls; };
//     void ADD_thunk(pc::Regs& r) {              // INT FAR PASCAL ADD(INT a, INT b)
//         win16::PascalFrame f(r, 4);
//         int16_t a = f.integer(), b = f.integer();   // source order
//         ++pc::globals_as<DemoData>().calls;           // the library's own DS
//         f.ret(uint16_t(a + b));                       // AX, RETF 4
//     }
//     const win16::Export demo_exports[] = {{"ADD", 2, &ADD_thunk}};
//     const win16::ModuleImage demo_image{.name = "DEMO", .kind = win16::ModuleKind::library,
//                                         .exports = demo_exports, .data_size = sizeof(DemoData)};
//     win16::register_module(demo_image);
//
// and a caller does
//
//     FARPROC add = GetProcAddress(LoadLibrary(name), 2);
//     int16_t sum = int16_t(win16::call_pascal(add, {win16::word_arg(2), win16::word_arg(3)}));
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "pc/cpu.h"
#include "win16/windows.h"

namespace sim {
class Machine;
}

namespace win16 {

enum class ModuleKind { task, library };

// WinMain(hInstance, hPrevInstance, lpszCmdLine, nCmdShow): called directly in
// the new task, in its instance context; the result is the task's exit code.
using WinMainFn = int (*)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, INT nCmdShow);

struct Export {
    const char* name;  // upper case, as the module definition exports it
    UINT ordinal;
    pc::Handler handler;  // a thunk that reads its arguments with PascalFrame
};

struct ModuleImage {
    const char* name = "";  // module name = file base name, e.g. "QM_DLL"
    const char* description = "";
    ModuleKind kind = ModuleKind::task;
    WinMainFn win_main = nullptr;   // tasks
    pc::Handler lib_main = nullptr; // libraries: LIBMAIN(hInstance, wDataSeg, cbHeapSize, lpszCmdLine) -> 0 fails
    pc::Handler wep = nullptr;      // libraries: WEP(nExitType) -> 1
    std::span<const Export> exports{};
    uint16_t code_size = 1024;  // room for 4 bytes per far entry
    uint16_t data_size = 256;   // the global record at DS:0
    const void* data_init = nullptr;  // initial bytes of the global record (the rest is zero)
    uint16_t data_init_size = 0;
    uint16_t stack_size = 8192;  // tasks: SS = DS, the stack above data and heap
    uint16_t heap_size = 0;      // the local heap size LIBMAIN is told
    uint16_t icons = 0;          // resources: metadata only
};

// Registers a module. At a DOS prompt its file runs a stub that prints
// "This program requires Windows." and ends with 1; under WIN it is loaded as
// a Windows task or library. The file is installed separately
// (sim::Pc::install_program(path, name)).
void register_module(const ModuleImage& image);
// A task module whose WinMain is a host function (test probes, stand-ins).
using WinMainFunction = std::function<int(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, INT nCmdShow)>;
void add_windows_program(const std::string& name, WinMainFunction main, uint16_t data_size = 1024,
                         uint16_t stack_size = 8192);
const ModuleImage* find_module_image(const std::string& name);  // by module name, any case

// ---------------------------------------------------------------- far Pascal calls

// One argument of a far Pascal call: a word, or a double word (a LONG or a far pointer).
struct PascalArg {
    uint32_t value;
    uint8_t bytes;  // 2 or 4
};
constexpr PascalArg word_arg(uint16_t v) { return PascalArg{v, 2}; }
constexpr PascalArg long_arg(uint32_t v) { return PascalArg{v, 4}; }
constexpr PascalArg far_arg(pc::FarPtr p) { return PascalArg{far_to_dword(p), 4}; }

// Calls the far entry `proc` in the Windows convention: the arguments are pushed
// onto the running task's guest stack in source order, then the return address;
// the entry runs in its owner's instance (its DS); the result is DX:AX. A callee
// that does not remove exactly the arguments pushed is counted in
// Session::diagnostics().unbalanced_pascal_calls and SP is set right.
// An address with no routine is a stray call (Machine::stray_calls) and gives 0.
uint32_t call_pascal(pc::FarPtr proc, std::initializer_list<PascalArg> args);

// Typed calls used by USER (and by anyone who calls such procedures).
LRESULT call_window_proc(FARPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD call_hook_proc(FARPROC proc, INT code, WPARAM wParam, LPARAM lParam);

// The callee's side: reads the arguments of a far Pascal call by position, in
// source order, and returns with RETF n.
class PascalFrame {
public:
    PascalFrame(pc::Regs& r, uint16_t arg_bytes);
    uint16_t word() {
        next_ = uint16_t(next_ + 2);
        return next_ > bytes_ ? 0 : read_word(next_);
    }
    int16_t integer() { return int16_t(word()); }
    uint32_t dword() {
        next_ = uint16_t(next_ + 4);
        return next_ > bytes_ ? 0 : MAKELONG(read_word(next_), read_word(uint16_t(next_ - 2)));
    }
    int32_t long_value() { return int32_t(dword()); }
    pc::FarPtr far_ptr() { return dword_to_far(dword()); }
    // Sets DX:AX and removes the return address and the arguments.
    void ret(uint32_t result = 0);

private:
    // The word `from_top` bytes below the end of the arguments.
    uint16_t read_word(uint16_t from_top) const {
        uint16_t at = uint16_t(bytes_ - from_top);
        return args_ ? uint16_t(args_[at] | args_[at + 1] << 8) : wrapped_word(at);
    }
    uint16_t wrapped_word(uint16_t at) const;
    pc::Regs& r_;
    sim::Machine& m_;
    pc::FarPtr frame_;  // SS:SP at entry: the return address
    uint16_t bytes_;
    uint16_t next_;  // bytes of arguments read so far
    const uint8_t* args_ = nullptr;  // the arguments in one piece, unless the frame wraps
};

// Space on the running guest stack for the lifetime of the object (a local
// variable of guest code: a MSG, a key-state buffer, a string).
class GuestLocal {
public:
    explicit GuestLocal(uint16_t bytes);
    ~GuestLocal();
    GuestLocal(const GuestLocal&) = delete;
    GuestLocal& operator=(const GuestLocal&) = delete;
    pc::FarPtr ptr() const { return at_; }

private:
    pc::FarPtr saved_;
    pc::FarPtr at_;
};

// A string of the caller placed on the guest stack, for host-side callers
// (tests, stand-ins) that pass literals to functions taking LPCSTR.
class GuestString {
public:
    explicit GuestString(const std::string& s);
    pc::FarPtr ptr() const { return local_.ptr(); }
    operator pc::FarPtr() const { return local_.ptr(); }

private:
    GuestLocal local_;
};

// Strings in guest memory.
std::string read_far_string(pc::FarPtr p, size_t max = 256);
void write_far_string(pc::FarPtr p, const std::string& s);  // with its terminating 0

}  // namespace win16
