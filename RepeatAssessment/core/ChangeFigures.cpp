/*
 * Maps the change methods to their short names and back through one table, and tells which of them
 * need a retest data set.
 */
#include "RepeatAssessment/core/ChangeFigures.h"

#include <array>
#include <string>

namespace kelvane {
namespace {

inline constexpr std::array<std::pair<ChangeMethod, std::string_view>, 3> kMethodNames { {
    { ChangeMethod::Rci, "rci" },
    { ChangeMethod::Practice, "practice" },
    { ChangeMethod::Regression, "regression" },
} };

} // namespace

std::string_view ChangeMethodName(ChangeMethod method)
{
    for (const auto& [named, name] : kMethodNames)
        if (named == method)
            return name;
    return {};
}

std::optional<ChangeMethod> ChangeMethodNamed(std::string_view name)
{
    // Lowers only A to Z, whatever the locale: "RCI" finds Rci, while " rci" with its space finds
    // nothing.
    std::string lower;
    for (char c : name)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const auto& [method, methodName] : kMethodNames)
        if (lower == methodName)
            return method;
    return std::nullopt;
}

bool NeedsRetestData(ChangeMethod method)
{
    return method != ChangeMethod::Rci;
}

} // namespace kelvane
