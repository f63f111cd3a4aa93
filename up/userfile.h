// Reading the user file record by record, for the user routines.
#pragma once
#include <stdint.h>

#include "up/userdat.h"

namespace up {

// Opened for reading, not inherited by child programs.
constexpr uint8_t USER_OPEN_READ = 0x80;
constexpr uint8_t USER_OPEN_WRITE = 0x81;

// Reads the next record into `record` (a short last record is completed
// with zeros). 1 when a record was read, 0 at the end, or minus the DOS error.
int next_user_record(uint16_t handle, UserDat& record);

// The record's settings file name, at most 79 characters and a zero.
void settings_name_of(const UserDat& record, char* out /* 80 bytes */);

// A name (and password) scrambled for comparing with records.
struct ScrambledUser {
    uint8_t name[31];
    uint8_t password[31];
    int name_len;
    int pass_len;
};
void scramble_user(const char* name, int name_len, const char* password, int pass_len, ScrambledUser& out);

}  // namespace up
