/*
 * Points standard input and output at files for one command and puts them back afterwards.
 * Applying opens the files, keeps duplicates of the old handles and moves the standard ones;
 * undoing restores from those duplicates. The caller's SavedHandles links the two steps and must
 * be kept until the undo.
 */
#include "sim/shell/redirect.h"

#include <string>

#include "pc/dos.h"
#include "sim/shell/output.h"

namespace sim::shell {

namespace {

int open_output(const Redirection& r, uint16_t& handle) {
    // When the file cannot be opened, as when it does not exist yet, ">>" falls through and
    // creates it.
    if (r.append && pc::dos_open(r.output.c_str(), pc::OPEN_WRITE, handle) == 0) {
        uint32_t end = 0;
        pc::dos_seek(handle, pc::SEEK_FROM_END, 0, end);
        return 0;
    }
    return pc::dos_create(r.output.c_str(), 0, handle);
}

// Moves `target` onto `file`; returns the duplicate of what `target` was.
int move_handle(uint16_t file, uint16_t target) {
    uint16_t copy = 0;
    // The copy comes first, since forcing the duplicate closes what `target` was.
    if (pc::dos_duplicate(target, copy) != 0) return -1;
    if (pc::dos_force_duplicate(file, target) != 0) {
        pc::dos_close(copy);
        return -1;
    }
    return copy;
}

void restore_handle(int& saved, uint16_t target) {
    if (saved < 0) return;
    pc::dos_force_duplicate(uint16_t(saved), target);
    pc::dos_close(uint16_t(saved));
    // Makes a second undo do nothing.
    saved = -1;
}

}  // namespace

bool apply_redirection(const Redirection& r, SavedHandles& saved) {
    uint16_t in_file = 0, out_file = 0;
    bool has_in = !r.input.empty(), has_out = !r.output.empty();
    // Input is opened first, so a missing input file leaves the output file neither created nor
    // emptied.
    if (has_in && pc::dos_open(r.input.c_str(), pc::OPEN_READ, in_file) != 0) {
        error_line("File not found");
        return false;
    }
    if (has_out && open_output(r, out_file) != 0) {
        if (has_in) pc::dos_close(in_file);
        error_line("File creation error");
        return false;
    }
    if (has_in) {
        saved.input = move_handle(in_file, pc::STDIN);
        // The standard handle still refers to the file, so this one is no longer needed.
        pc::dos_close(in_file);
    }
    if (has_out) {
        saved.output = move_handle(out_file, pc::STDOUT);
        pc::dos_close(out_file);
    }
    return true;
}

void undo_redirection(SavedHandles& saved) {
    restore_handle(saved.output, pc::STDOUT);
    restore_handle(saved.input, pc::STDIN);
}

}  // namespace sim::shell
