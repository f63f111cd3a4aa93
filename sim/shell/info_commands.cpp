// VER, HELP and MEM: what the PC runs, which commands the shell knows, and
// what lies in memory.
#include <cstdio>

#include "pc/dos.h"
#include "pc/memory.h"
#include "sim/dos/dos.h"
#include "sim/shell/builtins.h"
#include "sim/shell/output.h"
#include "sim/shell/parse.h"
#include "sim/shell/paths.h"

namespace sim::shell {

namespace {

struct Help {
    const char* name;
    const char* text;
};

constexpr Help HELP[] = {
    {"CALL", "Runs a batch file from a batch file and goes on after it."},
    {"CD", "Shows or changes the current directory (also CHDIR)."},
    {"CHOICE", "Waits for one of the keys given and sets ERRORLEVEL (C:\\DOS)."},
    {"CLS", "Clears the screen."},
    {"COPY", "Copies files; A+B joins them."},
    {"DEL", "Deletes files (also ERASE)."},
    {"DIR", "Lists a directory: /W wide, /B names only, /P a screenful at a time."},
    {"ECHO", "Shows a message, or switches the echo of batch lines ON or OFF."},
    {"EXIT", "Ends the shell."},
    {"FIND", "Shows the lines holding a text: FIND [/V /C /N /I] \"text\" [files]."},
    {"GOTO", "Continues a batch file at a label."},
    {"HELP", "Lists the commands."},
    {"IF", "Runs a command on a condition: ERRORLEVEL n, a==b, EXIST file, NOT."},
    {"MD", "Makes a directory (also MKDIR)."},
    {"MEM", "Lists the programs in memory and the free memory."},
    {"MORE", "Shows its input a screenful at a time: DIR | MORE, MORE < file."},
    {"PATH", "Shows or sets the search path for programs."},
    {"PAUSE", "Waits for a key."},
    {"PROMPT", "Sets the prompt ($P path, $G >, $N drive, $_ new line)."},
    {"RD", "Removes an empty directory (also RMDIR)."},
    {"REM", "A remark in a batch file."},
    {"REN", "Renames files (also RENAME)."},
    {"SET", "Shows or sets environment variables."},
    {"SHIFT", "Shifts the arguments of a batch file."},
    {"TYPE", "Shows a text file."},
    {"VER", "Shows the DOS version."},
};

std::string hex(uint32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", unsigned(n));
    return buf;
}

// Counts in tenths of a K and adds 512, half the divisor, to round to the nearest tenth. 1536
// bytes give (15360 + 512) / 1024 = 15, shown as "1.5K".
std::string kilobytes(uint32_t bytes) {
    // Widened to 64 bits, since ten times a size above about 429 million bytes would overflow 32.
    unsigned tenths = unsigned((uint64_t(bytes) * 10 + 512) / 1024);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K";
}

// The widths 9, 7 and 12 keep the numbers under the headings list_area prints, so change the two
// together.
std::string size_columns(uint32_t bytes) {
    return pad_left(std::to_string(bytes), 9) + "   (" + pad_left(kilobytes(bytes), 7) + ")" + pad_left(hex(bytes), 12);
}

// One line of the memory list: an owner's blocks together, each free block alone.
struct MemRow {
    std::string name;
    uint16_t owner;
    uint32_t bytes;
    bool upper;
};

// Owner words with a fixed meaning in a block header; another value is taken as the PSP segment of
// a program.
constexpr uint16_t OWNER_FREE = 0, OWNER_DOS = 8;
constexpr uint16_t BIOS_AND_VECTORS = 0x600;  // vectors, BIOS data and DOS's own area below the kernel data

// A program's PSP starts its memory block, so the block's header lies one paragraph below the
// owner segment. The name stands there at offset 8; one of eight characters fills the field and
// has no closing zero, hence the loop's two ends.
std::string owner_name(uint16_t owner) {
    if (owner == OWNER_FREE) return "FREE";
    if (owner == OWNER_DOS) return "DOS";
    std::string name;
    for (uint16_t i = 0; i < 8; ++i) {
        char c = char(pc::peekb(uint16_t(owner - 1), uint16_t(8 + i)));
        if (c == 0) break;
        name += c;
    }
    return name.empty() ? "(unnamed)" : name;
}

// Walks the memory block chain; false when it is broken.
bool memory_rows(std::vector<MemRow>& rows) {
    // The memory below the first block header is in no block, so its row is made by hand. It bears
    // DOS's owner value, so DOS's conventional blocks found later add to it.
    rows.push_back(MemRow{"DOS", OWNER_DOS, uint32_t(FIRST_MCB) * 16 - BIOS_AND_VECTORS, false});
    uint16_t seg = FIRST_MCB;
    // Damaged sizes could lead the walk round in a circle, so it gives up after 4096 blocks.
    for (int guard = 0; guard < 4096; ++guard) {
        uint8_t kind = pc::peekb(seg, 0);
        // A header starts with 'M' when another block follows and with 'Z' when it is the last;
        // another byte means the chain is broken.
        if (kind != 'M' && kind != 'Z') return false;
        uint16_t owner = pc::peekw(seg, 1), paragraphs = pc::peekw(seg, 3);
        // DOS counts a block in paragraphs of 16 bytes without its header, so the headers are
        // missing from the sizes listed.
        uint32_t bytes = uint32_t(paragraphs) * 16;
        // The header takes one paragraph, so one at MEMORY_TOP - 1 has its data at MEMORY_TOP and
        // already counts as upper.
        bool upper = seg >= MEMORY_TOP - 1;
        bool merged = false;
        // A program can own several blocks, such as its environment and its code; they make one
        // row in each area. Free blocks stay apart because cmd_mem looks for the largest single
        // one.
        if (owner != OWNER_FREE)
            for (MemRow& r : rows)
                if (r.owner == owner && r.upper == upper) r.bytes += bytes, merged = true;
        if (!merged) rows.push_back(MemRow{owner_name(owner), owner, bytes, upper});
        if (kind == 'Z') return true;
        // The next header follows this one and its data: from 1000h with 20h paragraphs the walk
        // goes to 1021h.
        seg = uint16_t(seg + paragraphs + 1);
    }
    return false;
}

void list_area(const std::vector<MemRow>& rows, bool upper) {
    out_line(upper ? "Upper Memory :" : "Conventional Memory :");
    out_line();
    out_line("  Name              Size in Decimal       Size in Hex");
    out_line("-------------     ---------------------   -------------");
    uint32_t free_bytes = 0;
    for (const MemRow& r : rows) {
        if (r.upper != upper) continue;
        out_line("  " + pad_right(r.name, 12) + size_columns(r.bytes));
        if (r.owner == OWNER_FREE) free_bytes += r.bytes;
    }
    out_line();
    out_line("Total  FREE :  " + size_columns(free_bytes));
    out_line();
}

}  // namespace

void cmd_ver(std::string_view) {
    // INT 21h function 30h returns the major version in AL and the minor in AH. The minor is
    // padded to two digits, so 5 and 0 show as "5.00".
    pc::Regs r{};
    r.ax = 0x3000;
    pc::int86(0x21, r);
    out_line();
    std::string minor = std::to_string(r.ah());
    if (minor.size() < 2) minor = "0" + minor;
    out_line("Virtual PC DOS Version " + std::to_string(r.al()) + "." + minor);
    out_line();
}

void cmd_help(std::string_view) {
    out_line("The commands of the shell (programs are found along PATH):");
    out_line();
    for (const Help& h : HELP) out_line(pad_right(h.name, 9) + h.text);
    out_line();
    out_line("Ctrl+C or Ctrl+Break stops a batch file; F3 and Up bring the last command back.");
}

void cmd_mem(std::string_view tail) {
    for (const auto& a : split_arguments(tail)) {
        std::string u = upper(a);
        if (u != "/C" && u != "/CLASSIFY") return error_line("Invalid switch - " + u);
    }
    // The whole chain is read before anything is printed, so a broken one gives the error alone
    // and no half list.
    std::vector<MemRow> rows;
    if (!memory_rows(rows)) return error_line("Memory allocation error");
    out_line();
    list_area(rows, false);
    bool any_upper = false;
    // Both figures cover conventional memory only. A program needs one unbroken block: free blocks
    // of 100K and 400K make a total of 500K but a largest program of 400K.
    uint32_t largest = 0, free_total = 0;
    for (const MemRow& r : rows) {
        any_upper = any_upper || r.upper;
        if (r.owner != OWNER_FREE || r.upper) continue;
        free_total += r.bytes;
        if (r.bytes > largest) largest = r.bytes;
    }
    if (any_upper) list_area(rows, true);
    out_line("Total bytes available to programs : " + size_columns(free_total));
    out_line("Largest executable program size :   " + size_columns(largest));
}

}  // namespace sim::shell
