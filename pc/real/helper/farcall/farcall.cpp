// FARCALL's main half (see farcall.h): each check prints its name and ok or
// FAIL; the exit code is the number that failed.
#include "pc/real/helper/farcall/farcall.h"

#include "rt/conout.h"

namespace farcall {

// As Shape's first virtual function that is not inline, its definition here also places Shape's
// virtual table in this half.
Shape::~Shape() {}
int Shape::area(int a, int b, int c, int d, int e) { return a + b + c + d + e; }
int twice(int x) { return 2 * x; }
// Each level adds 1 and hands over to the other half, so the result equals the depth only if every
// call and return across the segments worked.
int ping(int depth) { return depth <= 0 ? 0 : 1 + pong(depth - 1); }

namespace {

int pick_a(int k) {
    switch (k) {
        case 0: return 2;
        case 1: return 3;
        case 2: return 5;
        case 3: return 7;
        case 4: return 11;
        case 5: return 13;
        default: return 0;
    }
}

struct Checks {
    int passed = 0, failed = 0;
    void check(const char* name, bool ok) {
        rt::out_text(name);
        rt::out_text(ok ? ": ok\n" : ": FAIL\n");
        ++(ok ? passed : failed);
    }
};

// Takes no negative number; the digits come out lowest first and are turned round in text.
void put_number(int v) {
    char digits[8];
    int n = 0;
    do digits[n++] = char('0' + v % 10);
    while (v /= 10);
    char text[9];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = 0;
    rt::out_text(text);
}

int farcall_main() {
    Checks c;
    // own_cs is always inlined, so it reads the segment of this function, while cs_of_b reads that
    // of the other half.
    c.check("two code segments", own_cs() != cs_of_b());
    c.check("static constructor in B", b_constructed == 1);
    Shape* b_shape = make_b_shape();
    // The override multiplies (120) where the base adds (15), so the result shows which of the two
    // ran.
    c.check("A calls B's override", b_shape->area(1, 2, 3, 4, 5) == 120);
    Shape a_shape;
    c.check("B calls A's virtual", area_of(&a_shape) == 15);
    c.check("B calls its own override", area_of(b_shape) == 120);
    int (*fb)(int) = b_function();
    c.check("A calls B through a pointer", fb(7) == 21);
    c.check("B calls A through a pointer", call_from_b(&twice, 8) == 16);
    c.check("B calls B through a pointer", call_from_b(fb, 5) == 15);
    // Comparing function pointers works only if both halves see one address for twice.
    c.check("one address in both segments", a_function_seen_from_b() == &twice);
    c.check("B's tail call into A", tail_into_a(9) == 18);
    c.check("200 nested crossings", ping(200) == 200);
    int sum = 0;
    // k = 6 lies past the last case and must add 0 in both; the cases sum to 41 here and 72 in B.
    for (int k = 0; k < 7; ++k) sum += pick_a(k) + pick_b(k);
    c.check("a jump table in each", sum == 41 + 72);
    // Deleting through the base pointer must reach B's destructor, which counts the one object
    // made.
    delete b_shape;
    c.check("A deletes B's object", b_destroyed == 1);
    rt::out_text("farcall: ");
    put_number(c.passed);
    rt::out_text(" of ");
    put_number(c.passed + c.failed);
    rt::out_text(" ok\n");
    return c.failed;
}

}  // namespace

extern const pc::ProgramImage farcall_image = {&farcall_main, 4096, 0};

}  // namespace farcall
