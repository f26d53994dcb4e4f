// The system's words for an errno value: the reason every message about a
// file, a folder or an output stream that the system refused ends with.
#pragma once

#include <string>
#include <system_error>

namespace kelvane {

// Not std::strerror, whose buffer another thread may overwrite.
inline std::string ErrnoText(int code)
{
    return std::generic_category().message(code);
}

} // namespace kelvane
