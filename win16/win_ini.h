// C:\WINDOWS\WIN.INI as the session and the launcher read it: [windows] run=
// names the programs the session starts; [programs] lists the launcher's
// entries as `command=description`.
#pragma once
#include <string>
#include <vector>

namespace win16 {

constexpr const char* WIN_INI_PATH = "C:\\WINDOWS\\WIN.INI";

struct LauncherEntry {
    std::string command;
    std::string description;
};

struct WinIni {
    std::vector<std::string> run;  // program names of [windows] run=, in order
    std::vector<LauncherEntry> programs;
};

// Section and key names are case-insensitive; blanks around '=' and after
// values are dropped; lines starting with ';' are comments.
WinIni parse_win_ini(const std::string& text);
// What a new drive's WIN.INI says: QM_WIN started with the session, and the
// launcher's programs.
std::string default_win_ini();
// Reads WIN.INI through DOS (empty when it is missing or unreadable).
WinIni read_win_ini();

}  // namespace win16
