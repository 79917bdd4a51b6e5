/*
 * Blanks each byte below 0x20 and DEL; bytes from 0x80 up stay unchanged.
 */
#include "util/line_text.h"

std::string NetlistLineText(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}
