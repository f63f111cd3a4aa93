// The common part of QM_SET and QM_MAKRO: pushing the settings file named on
// the command line into the resident controller.
#pragma once

namespace tools {

// Exit codes of the two loaders.
constexpr int LOADED = 0;
constexpr int LOAD_FAILED = 1;
constexpr int NO_DATA_FILES = 2;
constexpr int PLAY_FAILED = 3;  // QM_MAKRO only
constexpr int NO_ARGUMENT = 5;

// Puts the full name of the first argument (or the argument as given, when
// the search does not find it) into `name` (128 bytes). Outside Windows merges
// it into the active-settings file and loads that; inside Windows loads the
// named file alone. LOADED or the exit code of the failure.
int load_named_settings(char* name);

}  // namespace tools
