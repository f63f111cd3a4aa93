// Ctrl+C and Ctrl+Break: a break ends the command that waits for a key, and
// between two lines of a batch file the shell asks whether to end the batch.
#pragma once

namespace sim::shell {

// Whether a break came since the last check: the BIOS break flag (Ctrl+Break),
// a Ctrl+C waiting in the keyboard buffer (taken), or one a pause read.
bool take_break();
// At the prompt a break has nothing to end: the flag is cleared; a Ctrl+C
// key stays for the line input, which gives its line up.
void forget_break();
// "Terminate batch job (Y/N)?", answered with one key; Y ends every batch
// file being run.
void ask_to_end_batch();
// Waits for a key of a pause. PAUSE reads it through DOS's character input,
// as DOS does; MORE and DIR /P read the keyboard itself when their standard
// input is a file (the end of a pipe). False, with "^C" shown, when
// the key was Ctrl+C or Ctrl+Break: the waiting command ends then.
enum class KeyFrom { StandardInput, Keyboard };
bool wait_for_key_or_break(KeyFrom from);

}  // namespace sim::shell
