// Whether Windows is running.
#pragma once

namespace up {

// 0 no Windows; 1 Windows/386 version 2; 2 Windows 3 in real or standard
// mode; 3 Windows in enhanced mode.
int IsWinAkt();

}  // namespace up
