// The substitute's side of Windows modules: registration of the modules
// programs declare (pc/winmodule.h), host-made test programs, the typed calls
// USER makes, and guest strings for host-side callers.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "pc/cpu.h"
#include "pc/winmodule.h"

namespace win16 {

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

// A callee that does not remove exactly the arguments pushed by call_pascal is
// counted in Session::diagnostics().unbalanced_pascal_calls and SP is set
// right; a call to an address with no routine is a stray call
// (Machine::stray_calls).

// Host-side callers (tests, stand-ins) pass an argument list along.
inline uint32_t call_pascal(pc::FarPtr proc, std::initializer_list<PascalArg> args) {
    return call_pascal_args(proc, args.begin(), uint16_t(args.size()));
}

// Typed calls used by USER (and by anyone who calls such procedures).
LRESULT call_window_proc(FARPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD call_hook_proc(FARPROC proc, INT code, WPARAM wParam, LPARAM lParam);

// The substitute's name for a far local of guest code.
using GuestLocal = FarLocal;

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
