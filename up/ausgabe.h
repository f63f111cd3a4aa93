// Printing a numbered text on standard output.
#pragma once

namespace up {

// Prints "\n\n\t" and text `iRec`. 0; 10 when the text cannot be read (nothing
// printed: the caller prints its built-in fallback).
int Ausgabe(const char* byOutNam, int iRec);

}  // namespace up
