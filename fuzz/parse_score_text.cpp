// Feeds any text to the score parser, and every number it accepts to the
// range check of each Index, as a pasted score field would at Compute. The
// length limit must return a prefix of the text.
#include "Metrics_Papers/ScoreEntry.h"
#include "platform/Platform.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The checks' warnings and beeps go nowhere: only crashes and sanitizer
// reports matter here.
class SilentPlatform final : public kelvane::Platform {
public:
    void ShowMessage(kelvane::MessageKind, const std::string&) override { }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentPlatform platform;
    static const bool installed = (kelvane::InstallPlatform(&platform), true);
    (void)installed;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const double x = kelvane::ParseScoreText(text, "Immediate Memory Index score:");
    // Digits, one point and a leading minus can overflow to infinity but
    // never make a NaN.
    if (std::isnan(x))
        __builtin_trap();
    if (!kelvane::EntryErrorFlag)
        for (int index = 1; index <= 6; ++index)
            kelvane::CheckIndexRange(index, "Immediate Memory Index score:", x);

    const std::string limited = kelvane::LimitScoreLength(text);
    if (text.compare(0, limited.size(), limited) != 0)
        __builtin_trap();
    return 0;
}
