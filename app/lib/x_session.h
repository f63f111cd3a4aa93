// What the DOSBox and Wine runners share: helper processes, a private X
// server (Xvfb) and xdotool on it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace sim {
struct KeyChord;
}

namespace app {

// Starts `argv` with `extra` added to the environment; stdout and stderr go
// to `log` (or stdout to `out_fd`). Returns the pid or -1.
pid_t spawn_process(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
                    const std::filesystem::path& log, int out_fd = -1);
// Ends the process (TERM, then KILL) and reaps it; pid becomes -1.
void stop_process(pid_t& pid);
// Starts Xvfb on a display of its choice (one start at a time across
// runners), with `options` added, and waits until it accepts connections.
// "" or why not. The runners pass -noreset: the readiness probe is a client
// of its own, and a server that resets when that last client leaves breaks
// the connection of a program that comes in meanwhile.
std::string start_xvfb(const std::string& screen, const std::filesystem::path& log, pid_t& server,
                       std::string& display, const std::vector<std::string>& options = {});
// Runs xdotool on `display`; its output into `output` when given. "" or why not.
std::string run_xdotool(const std::string& display, const std::filesystem::path& work,
                        const std::vector<std::string>& args, std::string* output = nullptr);
// The X key name of a PC key by its set-1 make code; "" when there is none.
std::string x_key_name(unsigned char make, bool extended);
// The xdotool name of a chord: its keys joined with '+'; "" when one has no X key.
std::string x_chord_name(const sim::KeyChord& chord);
// The X keys that type `text` ("shift+a" for 'A'); "" or why not.
std::string x_keys_for_text(std::string_view text, std::vector<std::string>& keys);
// The X key of a script's key chord ("alt+F4"); "" or why not.
std::string x_key_for_chord(std::string_view chord_text, std::string& name);

}  // namespace app
