/*
 * Builds the user, text and settings files byte by byte, installs QM_TSR over them on a simulated
 * PC and drives it with keys. The LoginPc constructor puts the files on the drive before it runs
 * the installer, which is given their names. Afterwards a test usually logs off, starts APP in the
 * foreground and sends input. Each input helper runs virtual time until the machine is idle again,
 * so a test can check the screen, the controller's record or keys_read straight after it.
 */
#include "tests/tsr/login_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/lib/catalog.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "sim/dos/dos.h"
#include "sim/keyboard/input.h"
#include "up/codstr.h"
#include "up/userdat.h"

namespace logintest {

namespace {

constexpr uint16_t ESC_KEY = 0x011B;

// Each word goes out low byte first, as the PC stores it: 0x4020 becomes 20h 40h.
std::string words(const std::vector<uint16_t>& ws) {
    std::string s;
    for (uint16_t w : ws) s += char(w & 0xFF), s += char(w >> 8);
    return s;
}

// The screen the foreground program shows: text cells or pixels that differ
// from their neighbours, so a cell or pixel put back wrongly shows.
void fill_screen(uint8_t mode) {
    uint8_t columns = 0, page = 0;
    pc::bios_get_mode(columns, page);
    if (mode <= 3 || mode == 7) {
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < columns; ++c) {
                pc::bios_set_cursor(page, uint8_t(r), uint8_t(c));
                // Characters run from '!' to 'z', so no cell is blank, and attributes from 01h to
                // 7Eh, so the blink bit stays clear.
                pc::bios_write_cells(page, uint8_t('!' + (r * 7 + c) % 90), uint8_t(1 + (r + c) % 0x7E), 1);
            }
        }
        return;
    }
    for (uint16_t y = 0; y < 480; y += 1) {
        // Only every third column is written. The colour goes up by one with each step right or
        // down, modulo 16.
        for (uint16_t x = 0; x < 640; x += 3) {
            pc::Regs r{};
            r.ax = pc::word(0x0C, uint8_t((x / 3 + y) % 16));
            r.cx = x;
            r.dx = y;
            pc::int86(0x10, r);
        }
    }
}

}  // namespace

std::string user_file(const std::vector<User>& users) {
    std::string bytes;
    for (const User& u : users) {
        up::UserDat d{};
        // The lengths are stored beside the text, and the copies below do not check them against
        // the fields, so names and passwords must fit.
        d.iUserLan = int16_t(u.name.size());
        d.iPassLan = int16_t(u.password.size());
        memcpy(d.UserNam, u.name.data(), u.name.size());
        memcpy(d.Password, u.password.data(), u.password.size());
        strncpy(d.EiDaNam, u.settings.c_str(), sizeof d.EiDaNam - 1);
        // Scrambling comes last because it works on the filled fields and their lengths. The
        // settings name is not passed and stays readable.
        up::codstr(d.UserNam, d.Password, d.iUserLan, d.iPassLan);
        bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
    }
    return bytes;
}

const std::map<int, std::string>& login_texts() {
    static const std::map<int, std::string> texts = {
        {0, " Name:       "},          {1, " Password:   "},       {2, " User file unreadable!"},
        {3, " Wrong password."},       {4, " No such user."},      {5, " Press a key (window)"},
        {6, " Press a key (strip)"},
    };
    return texts;
}

std::string text_file(const std::map<int, std::string>& texts) {
    int last = texts.empty() ? -1 : texts.rbegin()->first;
    // Records are 90 bytes: the length, a zero byte, then up to 88 characters. Text 3 has its
    // length at 270 and its first character at 272. Numbers missing from the map stay zero, and an
    // empty map gives an empty file.
    std::string bytes(size_t(last + 1) * 90, '\0');
    for (const auto& [number, text] : texts) {
        size_t at = size_t(number) * 90;
        bytes[at] = char(text.size());
        bytes.replace(at + 2, text.size(), text);
    }
    return bytes;
}

// The sections follow in a fixed order and an absent one is a single zero word, so default
// settings take 12 + 2 * 84 + 4 = 184 bytes.
std::string Settings::bytes() const {
    auto list = [this](const std::vector<uint16_t>& keys) {
        return keys.empty() ? words({0}) : words({mode, 0, uint16_t(keys.size())}) + words(keys);
    };
    std::string s;
    if (filter.empty()) {
        s += words({0});
    } else {
        s += words({mode, uint16_t(filter.size())});
        // All scan codes come first, then all states: {2Ch, 0} and {2Ch, 1} become 2C 2C 00 00 01
        // 00.
        for (const auto& f : filter) s += char(f.first);
        for (const auto& f : filter) s += words({f.second});
    }
    s += hotkey_scan ? words({1, hotkey_scan, hotkey_stat}) : words({0});
    s += words({0});  // mouse
    s += list(after_login) + list(macro);
    if (reassign.empty()) {
        s += words({0});
    } else {
        s += words({mode});
        // No count precedes these records, so the three zero words after the loop mark their end.
        for (const Reassignment& r : reassign) s += words({r.scan, r.stat, uint16_t(r.keys.size())}) + words(r.keys);
        s += words({0, 0, 0});
    }
    for (int block = 0; block < 2; ++block) s += words({0, 80}) + std::string(80, '\0');
    return s + "@QM$";
}

std::vector<uint16_t> key_words(const std::string& text) {
    std::vector<uint16_t> out;
    for (char c : text) {
        uint8_t make = 0;
        bool shift = false;
        // A character without a key fails the test but still adds a word, with scan code 0.
        EXPECT_TRUE(sim::key_for_char(c, make, shift)) << c;
        out.push_back(pc::word(make, uint8_t(c)));
    }
    return out;
}

LoginPc::LoginPc(const Config& s) {
    app::register_deliverables();
    sim::set_root_environment(m(), {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\QM"});
    pc.put_file(USER_FILE, user_file(s.users));
    if (s.text_file) pc.put_file(TEXT_FILE, text_file(login_texts()));
    for (const auto& [name, settings] : s.settings) pc.put_file(name, settings.bytes());
    for (const char* name : {"QM_TSR", "QM_BYE"}) pc.install_program(std::string("C:\\QM\\") + name + ".EXE", name);
    install_code = pc.run(std::string("QM_TSR @S ") + USER_FILE + " " + TEXT_FILE + s.tail_extra);
    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed install is
    // recorded and the test goes on.
    EXPECT_EQ(install_code, 0);
}

tsr::State& LoginPc::state() {
    for (auto& inst : pc.dos().instances)
        if (inst->resident && inst->program->name == "QM_TSR")
            return *reinterpret_cast<tsr::State*>(m().mem.at(inst->data_seg, 0));
    ADD_FAILURE() << "no resident controller";
    // The caller needs some reference to go on with, and the failure is already recorded.
    static tsr::State none{};
    return none;
}

std::string LoginPc::text_at(int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(sim::screen_cell(m(), r, c + i).ch);
    return s;
}

int LoginPc::log_off() { return pc.run("QM_BYE"); }

void LoginPc::start_app(uint8_t mode, bool through_dos) {
    // The flags are captured by value because APP is still waiting for keys after this function
    // has returned.
    pc.add_program("APP", [this, mode, through_dos] {
        pc::bios_set_mode(mode);
        fill_screen(mode);
        pc::bios_set_cursor(0, 3, 7);
        for (;;) {
            uint16_t key = through_dos ? pc::dos_read_char() : pc::bios_read_key();
            if (key == ESC_KEY) return 0;
            keys_read.push_back(key);
        }
    });
    pc.start("APP");
}

void LoginPc::press(uint8_t make) {
    sim::press_key(m(), make);
    settle();
}

void LoginPc::type(const std::string& text) {
    sim::type_text(m(), text);
    settle();
}

void LoginPc::settle() { EXPECT_TRUE(pc.run_until_idle(60 * sim::SECOND)); }

// This fits only while nobody is logged in: after a hot-key lock the window asks for the password
// alone, and the name would be typed into it.
void LoginPc::login(const std::string& name, const std::string& password) {
    press(0x39);  // Space opens the window
    type(name + "\r");
    type(password + "\r");
}

}  // namespace logintest
