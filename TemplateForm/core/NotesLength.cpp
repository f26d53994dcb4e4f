/*
 * Measures notes in UTF-16 code units and splits them into report lines. NotesLength takes a CR LF
 * pair whole and passes everything else to DecodeAt, which consumes at least one byte even of
 * malformed text, so the walk ends. NotesLines splits at LF alone, so U+2028 counts as a break in
 * the length but starts no new line.
 */
#include "TemplateForm/core/NotesLength.h"

#include <cstddef>

namespace kelvane {
namespace {

struct Decoded {
    char32_t c;
    std::size_t size; // bytes taken; 1 for a byte that starts no well-formed sequence
};

// Neither a line break nor above 0xFFFF, so a malformed byte adds one to the length.
constexpr char32_t kReplacement = 0xFFFD;

// One character of UTF-8 as RFC 3629 defines it well-formed: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
Decoded DecodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t size = 0;
    char32_t c = 0;
    // The smallest character that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return { kReplacement, 1 };
    }
    // Must come before the continuation bytes are read, or a sequence cut short would read past
    // the text.
    if (at + size > text.size())
        return { kReplacement, 1 };
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return { kReplacement, 1 };
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return { kReplacement, 1 };
    return { c, size };
}

} // namespace

bool IsNotesLineBreak(char32_t c)
{
    return c == U'\n' || c == 0x2028 || c == 0x2029;
}

int NotesLength(std::string_view utf8)
{
    int length = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        // compare stops at the end of the text, so a final lone CR does not match and counts one.
        if (utf8.compare(at, 2, "\r\n") == 0) {
            length += 2;
            at += 2;
            continue;
        }
        const Decoded d = DecodeAt(utf8, at);
        at += d.size;
        length += IsNotesLineBreak(d.c) || d.c > 0xFFFF ? 2 : 1;
    }
    return length;
}

std::vector<std::string> NotesLines(std::string_view text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // The loop has added at least one line, so back() is valid. "a\n" gives "a" alone; "\n" leaves
    // one empty line.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace kelvane
