// The driver API on interrupt 15h: the register convention shared by every
// controller and client, the function numbers, and the client call QMFKTI15.
#pragma once
#include <stdint.h>

#include "pc/types.h"

namespace up {

constexpr uint16_t QM_API_AX = 0x4F00;
// Marks an INT 15h call as a driver-API call ("QM").
constexpr uint16_t QM_SIGNATURE = 0x514D;
// What function 1 returns in DX when a controller is resident.
constexpr uint16_t QM_PRESENCE_REPLY = 0x7154;

// StatusNibble: the bits each controller sets in CH.
constexpr uint8_t ST_TSR_ANSWERED = 0x01;
constexpr uint8_t ST_TSR_REFUSED = 0x02;
constexpr uint8_t ST_TSR_NO_USER = 0x04;
constexpr uint8_t ST_TSR_UNKNOWN = 0x08;
constexpr uint8_t ST_WIN_ANSWERED = 0x10;
constexpr uint8_t ST_WIN_REFUSED = 0x20;
constexpr uint8_t ST_WIN_RESERVED = 0x40;
constexpr uint8_t ST_WIN_UNKNOWN = 0x80;
constexpr uint8_t ST_ANY_ANSWERED = ST_TSR_ANSWERED | ST_WIN_ANSWERED;
constexpr uint8_t ST_ANY_REFUSED = ST_TSR_REFUSED | ST_WIN_REFUSED;

// Function numbers.
constexpr uint8_t FKT_PRESENT = 1;
constexpr uint8_t FKT_CHECK_ON = 2;
constexpr uint8_t FKT_CHECK_OFF = 3;
constexpr uint8_t FKT_SET_SESSION = 5;
constexpr uint8_t FKT_GET_SEGMENT = 11;
constexpr uint8_t FKT_FILTER_CLEAR = 20;
constexpr uint8_t FKT_FILTER_ADD = 22;
constexpr uint8_t FKT_HOTKEY_SET = 24;
constexpr uint8_t FKT_HOTKEY_CLEAR = 26;
constexpr uint8_t FKT_GET_STATE = 27;
constexpr uint8_t FKT_SET_LOCK = 28;
constexpr uint8_t FKT_SET_FKT_LOCK = 29;
constexpr uint8_t FKT_KBD_OFF = 30;
constexpr uint8_t FKT_PUT_KEY = 32;
constexpr uint8_t FKT_KBD_ON = 34;
constexpr uint8_t FKT_PLAY_STOP = 35;
constexpr uint8_t FKT_TNA_CLEAR = 36;
constexpr uint8_t FKT_TNA_ADD = 38;
constexpr uint8_t FKT_NEU_CLEAR = 40;
constexpr uint8_t FKT_NEU_NEW = 42;
constexpr uint8_t FKT_NEU_DROP = 43;
constexpr uint8_t FKT_NEU_EMPTY = 44;
constexpr uint8_t FKT_NEU_APPEND = 46;
constexpr uint8_t FKT_TNI_CLEAR = 50;
constexpr uint8_t FKT_TNI_ADD = 52;
constexpr uint8_t FKT_TNI_PLAY = 54;
constexpr uint8_t FKT_WIN_PLAY = 55;
constexpr uint8_t FKT_SET_MOUSE = 60;
constexpr uint8_t FKT_GET_INT9 = 70;
constexpr uint8_t FKT_TNI_REST = 80;
constexpr uint8_t FKT_TNA_REST = 81;
constexpr uint8_t FKT_LAST_PLAY = 82;
constexpr uint8_t FKT_GET_ERROR = 90;
constexpr uint8_t FKT_USER_GET = 92;
constexpr uint8_t FKT_USER_SET = 93;
constexpr uint8_t FKT_WIN_SHUTDOWN = 95;
constexpr uint8_t FKT_WIN_LOADED = 99;

// Issues the driver-API interrupt and returns every register as it came back,
// for callers that need DX, DI or ES.
pc::Regs qm_int15(uint8_t fkt, uint16_t par1 = 0, uint16_t par2 = 0);

// Result FF00h | (CH & 66h) (negative) when no controller answered or every
// controller reported the number unknown; else CH & 66h: 0 is success, bits
// 02h/20h a full table, others a failure.
int16_t QMFKTI15(uint16_t FKT, uint16_t PAR1, uint16_t PAR2);

}  // namespace up
