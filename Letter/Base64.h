// Binary data as text, for the charts inside an HTML page and for the web
// page, which passes pictures and documents to and from its engine as JSON.
#pragma once

#include <string>
#include <string_view>

namespace kelvane {

// The bytes in base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

// The bytes a base64 text stands for; std::invalid_argument for text that
// is not base64 (a wrong character, a length that is not a multiple of 4).
std::string FromBase64(std::string_view text);

} // namespace kelvane
