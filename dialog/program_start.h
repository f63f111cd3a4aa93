// The configuration program's start and end: texts, file names, options and
// code table, the event loop, and the options file written at the end. Also
// where the user command finds the user file.
#pragma once
#include <stdint.h>

#include "dialog/program_data.h"

namespace dialog {

// Exit codes of the program besides 0 and 100 + the result of GetCodeTab
// (191 to 193): the texts (194, 195) and the text file (196).
constexpr int EXIT_NO_TEXT_FILE = 196;

constexpr char TEXT_FILE[] = "@QM$OUT1.DAT";
constexpr char HELP_FILE[] = "QM_HELP.HLP";
constexpr char OPTIONS_FILE[] = "@QM$OPTI.DAT";
constexpr char USER_FILE[] = "@QM$USER.DAT";

// The options file: TKrit, szWin, byCoTaNam, back to back.
constexpr uint16_t OPTIONS_SIZE = 2 + 12 + 20;

// Steps 1 to 6 of the start: 0, or the exit code that ends the program.
int StartProgram(DialogData& d);
// Reads the fields the options file `d.OptiDatNam` supplies; a missing or
// short file leaves the others as they are.
void ReadOptions(DialogData& d);
// Creates or truncates the options file and writes all 34 bytes; failures
// are not reported.
void WriteOptions(const DialogData& d);

// The user command's file part: finds "@QM$USER.DAT" along the current
// directory and PATH, or creates it empty beside the text file, and puts its
// full name into `d.strUDaNam`. 0, or the text to show: 101 when the text
// file is not found, 102 when the user file cannot be created.
int LocateUserFile(DialogData& d);

// The program: start, event loop until cmQuit, options written; the exit code.
int QmDialoMain();

}  // namespace dialog
