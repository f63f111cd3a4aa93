// The host folder that is drive C: of qmpc's virtual PC: where it lives by
// default, and how it is filled with the system.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Where the host programs keep their folders: $XDG_DATA_HOME/quillomark, or
// ~/.local/share/quillomark.
std::filesystem::path data_home();
// data_home()/drive-c.
std::filesystem::path default_drive_folder();

// The data files built from data/, found next to the qmpc executable
// (`<exe dir>/data/out`, or `<exe dir>/../share/quillomark/data`). Empty when none.
std::filesystem::path find_data_folder(const std::filesystem::path& executable);

struct DriveSetup {
    std::filesystem::path folder;
    std::filesystem::path data;  // may be empty: no data files then
    bool fresh = false;          // remove what is there and fill it anew
    bool fill = false;           // add the system to a folder of other files, keeping them
};

// Makes `setup.folder` ready: a folder that does not exist (or is empty) is
// created and filled; --fresh empties it first, but only a folder qmpc made
// itself (it carries a marker file) or an empty one. A folder qmpc made, or
// any folder with `fill`, gets the program files and data files it lacks.
// A folder of other files is used only when it holds the shell and the system
// already. Everything is checked before anything is written. Returns "" or
// an error message that says what is missing and how to fill it.
std::string prepare_drive(const DriveSetup& setup);

// What filling writes, relative to the folder, for --help and tests.
constexpr const char* MARKER_FILE = ".qmpc-drive";
constexpr const char* SYSTEM_DIR = "QM";
constexpr const char* DOS_DIR = "DOS";
constexpr const char* DEMO_DIR = "DEMO";  // the text-mode kit's demo and its help, apart from the system
constexpr const char* WINDOWS_DIR = "WINDOWS";  // WIN.COM and WIN.INI
std::string autoexec_text();
// Registered programs that are system deliverables (all but the shell's own and the demo).
std::vector<std::string> deliverable_names();
// The file a deliverable is installed as: NAME.DLL for a Windows library, else NAME.EXE.
std::string deliverable_file_name(const std::string& name);
// Whether a program or data file (by its 8.3 name or program name) belongs to the demo.
bool is_demo_file(const std::string& name);

// Holds the drive folder for one qmpc at a time (an advisory lock on the
// folder itself, so nothing is added to drive C:): two PCs on one drive would
// write the same active-settings and options files.
class DriveLock {
public:
    DriveLock() = default;
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;
    ~DriveLock();
    // Takes the folder (a folder that does not exist yet is free); false when
    // another qmpc holds it. Taking it again after the folder was made anew
    // moves the lock to the new folder.
    bool take(const std::filesystem::path& folder);

private:
    int fd_ = -1;
};

}  // namespace app
