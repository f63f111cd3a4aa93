// qmpc: the virtual PC with the system installed, in a terminal.
#include <cstdio>

int main() {
    std::puts("qmpc: not yet built");
    return 0;
}
