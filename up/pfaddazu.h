// Completing a bare file name with the directory where it belongs.
#pragma once

namespace up {

// Upper-cases `name` in place. A name with a drive or directory goes to
// `dest` unchanged; otherwise the name found along the current directory and
// PATH; otherwise the name in the directory of the text file, when that is
// found (the file itself need not exist). 0, or 1 when no name could be
// formed (then `dest`, 80 bytes, is left as it was).
int PlusPfad(char* dest, char* name);

}  // namespace up
