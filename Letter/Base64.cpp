/*
 * Converts between bytes and base64 text, taking 24 bits at a time as three bytes or four digits;
 * both directions share the table kDigits.
 */
#include "Letter/Base64.h"

#include <stdexcept>

namespace kelvane {
namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position in kDigits is the digit's six-bit value. '=' is not in the table, so it throws here
// like any foreign character.
int DigitValue(char digit)
{
    for (int value = 0; value < 64; ++value)
        if (kDigits[value] == digit)
            return value;
    throw std::invalid_argument("The picture or document is not base64 text");
}

} // namespace

std::string Base64(std::string_view bytes)
{
    std::string encoded;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        const std::size_t left = bytes.size() - k;
        // Without the cast a byte of 0x80 or more could be negative and spill ones over the rest
        // of the group.
        unsigned long group = static_cast<unsigned char>(bytes[k]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[k + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[k + 2]);
        encoded += kDigits[(group >> 18) & 63];
        encoded += kDigits[(group >> 12) & 63];
        encoded += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        encoded += left > 2 ? kDigits[group & 63] : '=';
    }
    return encoded;
}

std::string FromBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw std::invalid_argument("The picture or document is not base64 text");
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t k = 0; k < text.size(); k += 4) {
        // Only the last group may be padded; an '=' in an earlier one reaches DigitValue and
        // throws.
        const bool last = k + 4 == text.size();
        const int padding = last ? (text[k + 3] == '=') + (text[k + 2] == '=') : 0;
        // A single '=' must be the fourth character, so "QU=D" is refused.
        if (padding == 1 && text[k + 2] == '=')
            throw std::invalid_argument("The picture or document is not base64 text");
        unsigned long group = 0;
        for (int d = 0; d < 4; ++d)
            group = group << 6 | (d < 4 - padding ? DigitValue(text[k + d]) : 0);
        bytes += static_cast<char>((group >> 16) & 255);
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 255);
        if (padding < 1)
            bytes += static_cast<char>(group & 255);
    }
    return bytes;
}

} // namespace kelvane
