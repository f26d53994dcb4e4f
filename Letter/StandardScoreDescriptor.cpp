#include "Letter/StandardScoreDescriptor.h"

#include "numfmt/NumberFormat.h"

#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

struct Band {
    long long lowest; // the band's lowest whole score
    std::string_view descriptor;
};

// Highest band first; the lowest band takes every score below 70.
constexpr std::array<Band, 7> kBands { {
    { 130, "exceptionally high" },
    { 120, "above average" },
    { 110, "high average" },
    { 90, "average" },
    { 80, "low average" },
    { 70, "below average" },
    { std::numeric_limits<long long>::min(), "exceptionally low" },
} };

// The whole number that "%.0f" prints for the score, so that the band is the
// printed score's.
long long ShownWholeScore(extended score)
{
    const std::string text = Format("%.0f", { score }, '.');
    long long whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("a score has no whole number to describe: " + text);
    return whole;
}

} // namespace

std::string_view StandardScoreDescriptor(extended score)
{
    const long long whole = ShownWholeScore(score);
    const Band* band = kBands.data();
    while (whole < band->lowest)
        ++band;
    return band->descriptor;
}

} // namespace kelvane
