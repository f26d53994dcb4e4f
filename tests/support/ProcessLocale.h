// The process locale of the C library set for the life of a scope, as a Qt
// application or a user's LC_ALL sets it, and the locales whose numbers the
// tests must not see: each writes its decimal separator differently from C.
#pragma once

#include <clocale>
#include <stdexcept>
#include <string>

namespace kelvane::test {

// de_DE and tr_TR write a decimal comma (tr_TR also changes the case of 'i'
// and 'I'); ar_EG keeps the point but groups thousands with a comma, and Qt
// gives it the Arabic decimal separator and digits.
inline constexpr const char* kForeignLocales[] = { "de_DE.UTF-8", "tr_TR.UTF-8", "ar_EG.UTF-8" };

class ProcessLocale {
public:
    // Throws when the locale is not installed: ./scripts/install-deps
    // generates the ones above.
    explicit ProcessLocale(const char* name)
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        if (std::setlocale(LC_ALL, name) == nullptr)
            throw std::runtime_error(std::string("The locale ") + name
                + " is not installed (./scripts/install-deps generates it)");
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

private:
    std::string m_previous;
};

} // namespace kelvane::test
