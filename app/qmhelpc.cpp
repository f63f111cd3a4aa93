// qmhelpc SOURCE OUTPUT: compiles a readable help source into a help file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tv/helpcompiler.h"

// Reads the whole source into memory, compiles it there and writes the result, with exit code 2
// for wrong usage and 1 for any reported failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qmhelpc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "qmhelpc: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string bytes, error;
    if (!tv::compileHelp(source.str(), bytes, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    // The output is opened after compiling has succeeded, so an error in the source leaves an
    // existing help file as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::cerr << "qmhelpc: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
