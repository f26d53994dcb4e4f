// What a file holds, byte for byte, for the tests of what Kelvane writes.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace kelvane::test_support {

// The whole content of the file at path; empty when it cannot be read.
inline std::string Content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace kelvane::test_support
