// Base64 both ways: RFC 4648's own test vectors, every byte value through a
// round trip, and text that is not base64 refused rather than misread.
#include "Letter/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardsVectors)
{
    const std::vector<std::pair<std::string, std::string>> vectors { { "", "" }, { "f", "Zg==" },
        { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" } };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64(bytes), text) << bytes;
        EXPECT_EQ(FromBase64(text), bytes) << text;
    }
}

TEST(Base64, EveryByteValueComesBack)
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    for (std::size_t length = bytes.size() - 2; length <= bytes.size(); ++length)
        EXPECT_EQ(FromBase64(Base64(bytes.substr(0, length))), bytes.substr(0, length));
}

TEST(Base64, RefusesTextThatIsNotBase64)
{
    for (const std::string text : { "Zm9", "Zm9v!A==", "Zg=A", "Zg==Zm9v", "=Zm9", "Zm 9v" })
        EXPECT_THROW(FromBase64(text), std::invalid_argument) << text;
}

} // namespace
} // namespace kelvane
