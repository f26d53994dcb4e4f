// Number formatting and score parsing with a comma-decimal locale in force,
// as in the desktop program once Qt has set the user's locale. The input's
// first 10 bytes are an 80-bit value (any bit pattern), the next byte picks a
// precision and a pattern, and the rest is typed score text. Checks:
// - Format's 18 significant digits ("%.18g") equal what the C library's
//   printf writes in the C locale (used through uselocale for this thread);
// - every text Format writes is the same with the C locale in force;
// - a score read from text, written back into a field with the pattern the
//   data file restore uses, is read again as the same number.
#include "Metrics_Papers/ScoreEntry.h"
#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

class SilentPlatform final : public kelvane::Platform {
public:
    void ShowMessage(kelvane::MessageKind, const std::string&) override { }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }
};

locale_t g_cLocale = nullptr;

[[noreturn]] void Fail(const char* what, const std::string& ours, const std::string& reference)
{
    std::fprintf(stderr, "%s: \"%s\" against \"%s\"\n", what, ours.c_str(), reference.c_str());
    __builtin_trap();
}

// printf's text in the C locale, whatever the process locale is.
std::string CPrintf(const char* pattern, int precision, long double x)
{
    const locale_t previous = uselocale(g_cLocale);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, precision, x);
    uselocale(previous);
    return buffer;
}

std::string FormatIn(locale_t locale, const char* pattern, long double x, char separator)
{
    const locale_t previous = uselocale(locale);
    std::string text = kelvane::Format(pattern, { x }, separator);
    uselocale(previous);
    return text;
}

void CheckFormatting(long double x, unsigned choice)
{
    // A pseudo-denormal (exponent field 0, integer bit set) never comes out
    // of arithmetic; glibc's printf reads it otherwise than the x87 does,
    // which Format follows.
    unsigned char bytes[10];
    std::memcpy(bytes, &x, sizeof bytes);
    const bool pseudoDenormal = bytes[8] == 0 && (bytes[9] & 0x7F) == 0 && (bytes[7] & 0x80) != 0;
    if (std::isfinite(x) && x != 0 && !pseudoDenormal) {
        const std::string ours = kelvane::Format("%.18g", { x }, '.');
        const std::string reference = CPrintf("%.*Lg", 18, x);
        if (ours != reference)
            Fail("18 digits", ours, reference);
    }
    static const char* const kPatterns[]
        = { "%1.0f", "%6.2f", "%8.3f", "%.1f", "%1.4g", "%1.6g", "%.12f", "%g" };
    const char* pattern = kPatterns[choice % (sizeof kPatterns / sizeof *kPatterns)];
    const char separator = choice & 0x80 ? ',' : '.';
    const std::string here = kelvane::Format(pattern, { x }, separator);
    const std::string inC = FormatIn(g_cLocale, pattern, x, separator);
    if (here != inC)
        Fail(pattern, here, inC);
}

void CheckScoreRoundTrip(const std::string& text)
{
    const double x = kelvane::ParseScoreText(text, "Immediate Memory Index score:");
    if (kelvane::EntryErrorFlag || !std::isfinite(x) || std::fabs(x) >= 999999.5
        || (x != 0 && std::fabs(x) < 1e-4))
        return;
    // The restored field's text: six significant digits, never an exponent
    // in this range.
    const std::string field = kelvane::Format("%1.6g", { x }, '.');
    const double again = kelvane::ParseScoreText(field, "Immediate Memory Index score:");
    if (kelvane::EntryErrorFlag || std::fabs(again - x) > 5e-6 * std::fmax(1.0, std::fabs(x)))
        Fail("score written back", field, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        std::fprintf(
            stderr, "The locale de_DE.UTF-8 is not installed (./scripts/install-deps generates it)\n");
        std::abort();
    }
    g_cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (g_cLocale == nullptr)
        std::abort();
    static SilentPlatform platform;
    kelvane::InstallPlatform(&platform);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kValueBytes = 10;
    if (size < kValueBytes + 1)
        return 0;
    long double x = 0;
    std::memcpy(&x, data, kValueBytes);
    CheckFormatting(x, data[kValueBytes]);
    CheckScoreRoundTrip(
        std::string(reinterpret_cast<const char*>(data) + kValueBytes + 1, size - kValueBytes - 1));
    return 0;
}
