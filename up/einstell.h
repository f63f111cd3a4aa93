// The settings loader: pushes a settings file into the resident controller
// through the driver API, section by section.
#pragma once

namespace up {

// Results.
constexpr int LOAD_NO_CONTROLLER = 100;
constexpr int LOAD_SHORT = 200;         // the file ends inside a section (or states a count beyond the limits)
constexpr int LOAD_CALL_FAILED = 300;
constexpr int LOAD_FILTER_FULL = 400;   // surplus dropped, loading went on
constexpr int LOAD_TNA_FULL = 500;
constexpr int LOAD_TNI_FULL = 600;
constexpr int LOAD_NEU_FULL = 700;      // stopped
constexpr int LOAD_POOL_FULL = 800;     // stopped
constexpr int LOAD_BAD_END = 900;       // everything loaded, the end mark is wrong

// 0 when everything was loaded; 1 to 99 the DOS error of opening or reading;
// else one of the codes above. Whenever it has masked the keyboard interrupt
// it unmasks it and switches key checking on again before it returns.
int einstell(const char* byDatNam);

}  // namespace up
