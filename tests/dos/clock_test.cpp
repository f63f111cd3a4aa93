// The DOS date and time: set from outside (the host clock or a chosen
// moment), the day turning over at midnight, and file times that follow it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "pc/dos.h"
#include "sim/harness.h"

using namespace sim;

namespace {

struct Moment {
    pc::DosDate date;
    pc::DosTime time;
};

Moment now_in_dos(Pc& pc) {
    Moment got{};
    pc.add_program("NOW", [&] {
        got.date = pc::dos_get_date();
        got.time = pc::dos_get_time();
        return 0;
    });
    pc.run("NOW");
    return got;
}

}  // namespace

TEST(DosClock, TheDateAndTimeSetAreWhatDosReports) {
    Pc pc;
    set_date_time(pc.machine(), DosDateTime{2026, 12, 25, 13, 55});
    Moment m = now_in_dos(pc);
    EXPECT_EQ(m.date.year, 2026);
    EXPECT_EQ(m.date.month, 12);
    EXPECT_EQ(m.date.day, 25);
    EXPECT_EQ(m.date.weekday, 5);  // a Friday
    EXPECT_EQ(m.time.hour, 13);
    EXPECT_EQ(m.time.minute, 55);
}

TEST(DosClock, MidnightTurnsTheDayMonthAndYear) {
    Pc pc;
    set_date_time(pc.machine(), DosDateTime{2024, 12, 31, 23, 59});
    pc.advance(2 * 60 * SECOND);
    Moment m = now_in_dos(pc);
    EXPECT_EQ(m.date.year, 2025);
    EXPECT_EQ(m.date.month, 1);
    EXPECT_EQ(m.date.day, 1);
    EXPECT_EQ(m.time.hour, 0);
    EXPECT_EQ(m.time.minute, 1);
}

TEST(DosClock, OnlyDatesDosCanHoldAreValid) {
    struct Case {
        DosDateTime t;
        bool valid;
    } cases[] = {
        {{2024, 2, 29, 0, 0}, true},   {{2023, 2, 29, 0, 0}, false}, {{1979, 12, 31, 23, 59}, false},
        {{2099, 12, 31, 23, 59}, true}, {{2100, 1, 1, 0, 0}, false},  {{2026, 4, 31, 12, 0}, false},
        {{2026, 13, 1, 12, 0}, false},  {{2026, 1, 1, 24, 0}, false}, {{2026, 1, 1, 12, 60}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valid_date_time(c.t), c.valid) << c.t.year << "-" << c.t.month << "-" << c.t.day << " " << c.t.hour
                                                 << ":" << c.t.minute;
}

TEST(DosClock, AFileWrittenGetsTheDosDateOnTheHost) {
    Pc pc;
    set_date_time(pc.machine(), DosDateTime{2026, 12, 25, 13, 55});
    pc.add_program("WRITE", [] {
        uint16_t h = 0, done = 0;
        pc::dos_create("NEW.TXT", 0, h);
        pc::dos_write(h, "x", 1, done);
        pc::dos_close(h);
        return 0;
    });
    ASSERT_EQ(pc.run("WRITE"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((pc.drive() / "NEW.TXT").c_str(), &st), 0);
    std::tm t{};
    localtime_r(&st.st_mtime, &t);  // DOS times are the host's local times
    EXPECT_EQ(t.tm_year + 1900, 2026);
    EXPECT_EQ(t.tm_mon + 1, 12);
    EXPECT_EQ(t.tm_mday, 25);
    EXPECT_EQ(t.tm_hour, 13);
    EXPECT_EQ(t.tm_min, 55);
}
