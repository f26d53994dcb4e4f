/*
 * Makes text fit for the markup of the document writers. EscapedMarkup first passes its input
 * through ValidDocumentText, which copies it one UTF-8 sequence at a time as measured by
 * SequenceLength and puts a replacement character for malformed bytes and control characters. Only
 * then are the markup characters turned into entities.
 */
#include "Letter/detail/DocumentText.h"

namespace kelvane::detail {
namespace {

// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[k] (RFC 3629: no
// overlong forms, surrogates or code points above U+10FFFF); 0 when there
// is none.
std::size_t SequenceLength(std::string_view text, std::size_t k)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(k);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The range allowed for the second byte. It is narrower after some leads: E0 and F0 exclude
    // overlong forms, ED the surrogates, F4 code points above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The length is checked first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (k + length > text.size() || byte(k + 1) < low || byte(k + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(k + i) < 0x80 || byte(k + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string ValidDocumentText(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t length = SequenceLength(text, k);
        const auto lead = static_cast<unsigned char>(text[k]);
        // A tab is kept, but a line break counts as a control character and is replaced.
        const bool control = length == 1 && ((lead < 0x20 && lead != '\t') || lead == 0x7F);
        // C1 controls (U+0080..U+009F) are as unwelcome in XML as C0 ones.
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[k + 1]) <= 0x9F;
        if (length == 0 || control || c1)
            valid += kReplacement;
        else
            valid.append(text.substr(k, length));
        // After a malformed byte only that byte is skipped, so a good character behind it
        // survives: C3 41 gives the replacement character and "A".
        k += length == 0 ? 1 : length;
    }
    return valid;
}

std::string EscapedMarkup(std::string_view text)
{
    std::string escaped;
    for (const char c : ValidDocumentText(text)) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        // With quotes escaped too, the result can stand inside a double-quoted attribute, as the
        // chart's description does in the HTML page.
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace kelvane::detail
