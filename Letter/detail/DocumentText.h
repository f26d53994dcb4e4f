// Text as the document writers put it into markup: valid UTF-8 with the
// characters that XML cannot hold replaced, and escaped for XML and HTML.
#pragma once

#include <string>
#include <string_view>

namespace kelvane::detail {

// The text with each byte that does not belong to a well-formed UTF-8
// sequence, and each control character but tab, replaced by U+FFFD.
std::string ValidDocumentText(std::string_view text);

// ValidDocumentText with &, <, > and " escaped.
std::string EscapedMarkup(std::string_view text);

} // namespace kelvane::detail
