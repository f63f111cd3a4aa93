// FARCALL: a test program whose code the build spreads over several
// segments (qmsegs split --limit), to show the post-link step at work in
// DOSBox: virtual calls, function pointers, tail calls and jump tables from
// each segment into the other. Not part of the system.
#pragma once
#include <stdint.h>

#include "pc/program.h"

namespace farcall {

extern const pc::ProgramImage farcall_image;

// The code segment of the code that calls it.
inline __attribute__((always_inline)) uint16_t own_cs() {
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    return cs;
}

struct Shape {
    virtual ~Shape();
    virtual int area(int a, int b, int c, int d, int e);  // five arguments: two on the stack
    int id = 1;
};

// Segment B's side (side_b.cpp).
Shape* make_b_shape();
int area_of(Shape* s);
int (*b_function())(int);
int call_from_b(int (*fn)(int), int x);
int (*a_function_seen_from_b())(int);
int tail_into_a(int x);
int pong(int depth);
int pick_b(int k);
uint16_t cs_of_b();
extern int b_destroyed, b_constructed;

// Segment A's side (farcall.cpp).
int twice(int x);
int ping(int depth);

}  // namespace farcall
