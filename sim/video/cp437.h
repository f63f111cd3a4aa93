// Code page 437, the character set of the PC's text modes and ROM fonts.
#pragma once
#include <cstdint>
#include <string>

namespace sim {

// The Unicode character a code page 437 byte shows as on the screen. The
// control range shows its glyphs (01h is a smiley); 00h shows as a blank.
char32_t cp437_to_unicode(uint8_t c);

// The same as UTF-8 text.
std::string cp437_to_utf8(uint8_t c);

// UTF-8 encoding of one Unicode character.
std::string utf8_of(char32_t u);

}  // namespace sim
