// Reading WIN.INI.
#include "win16/win_ini.h"

#include <sstream>

#include "pc/dos.h"
#include "win16/system.h"

namespace win16 {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// run= separates programs by blanks or commas.
std::vector<std::string> split_run(const std::string& value) {
    std::vector<std::string> out;
    std::string word;
    for (char c : value + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

}  // namespace

WinIni parse_win_ini(const std::string& text) {
    WinIni ini;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t end = line.find(']');
            section = upper(trim(line.substr(1, end == std::string::npos ? std::string::npos : end - 1)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (section == "WINDOWS" && upper(key) == "RUN") {
            for (auto& p : split_run(value)) ini.run.push_back(p);
        } else if (section == "PROGRAMS" && !key.empty()) {
            ini.programs.push_back({key, value});
        }
    }
    return ini;
}

std::string default_win_ini() {
    return "[windows]\r\n"
           "run=C:\\QM\\QM_WIN.EXE\r\n"
           "\r\n"
           "[programs]\r\n"
           "TEXTWIN=text window\r\n"
           "WINPROBE=controllers seen from Windows\r\n"
           "QMW_SET=load settings\r\n"
           "QMW_MAK=play a macro\r\n"
           "QMW_BYE=log off\r\n"
           "SHUT_QMW=stop QM_WIN\r\n";
}

WinIni read_win_ini() {
    uint16_t handle = 0;
    if (pc::dos_open(WIN_INI_PATH, 0, handle) != 0) return {};
    std::string text;
    char buf[512];
    uint16_t done = 0;
    while (pc::dos_read(handle, buf, sizeof buf, done) == 0 && done > 0 && text.size() < 32768)
        text.append(buf, done);
    pc::dos_close(handle);
    return parse_win_ini(text);
}

}  // namespace win16
