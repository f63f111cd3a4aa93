// FARCALL's second half: the build puts it in another code segment than farcall.cpp.
#include "pc/real/helper/farcall/farcall.h"

namespace farcall {

int b_destroyed, b_constructed;

namespace {

struct BShape : Shape {
    ~BShape() override { ++b_destroyed; }
    int area(int a, int b, int c, int d, int e) override { return a * b * c * d * e; }
};

int thrice(int x) { return 3 * x; }

// A static constructor: runs before main, from .init_array.
struct Counted {
    Counted() { ++b_constructed; }
} counted;

}  // namespace

Shape* make_b_shape() { return new BShape; }
int area_of(Shape* s) { return s->area(1, 2, 3, 4, 5); }
int (*b_function())(int) { return &thrice; }
int call_from_b(int (*fn)(int), int x) { return fn(x); }
int (*a_function_seen_from_b())(int) { return &twice; }
int tail_into_a(int x) { return twice(x); }
int pong(int depth) { return depth <= 0 ? 0 : 1 + ping(depth - 1); }
uint16_t cs_of_b() { return own_cs(); }

int pick_b(int k) {
    switch (k) {
        case 0: return 5;
        case 1: return 7;
        case 2: return 11;
        case 3: return 13;
        case 4: return 17;
        case 5: return 19;
        default: return 0;
    }
}

}  // namespace farcall
