// Feeds any content to the retest data reader. It either gives a data set
// whose every field lies within the reader's limits, or refuses the whole
// content with one line naming the file: nothing else may escape it.
#include "RepeatAssessment/core/RetestData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckText(const std::string& text)
{
    Check(!text.empty() && text.size() <= 4 * kelvane::kMaxRetestTextLength);
    for (char c : text)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    kelvane::RetestDataSet set;
    try {
        set = kelvane::ParseRetestData(content, "fuzz.json");
    } catch (const kelvane::RetestDataError& error) {
        const std::string message = error.what();
        Check(message.rfind("Retest data fuzz.json: ", 0) == 0);
        Check(message.find('\n') == std::string::npos && message.find('\r') == std::string::npos);
        return 0;
    }
    for (const std::string* text : { &set.name, &set.citation, &set.sample, &set.interval, &set.forms })
        CheckText(*text);
    bool any = false;
    for (const auto& index : set.indexes) {
        if (!index)
            continue;
        any = true;
        Check(index->m1 >= kelvane::kMinRetestMean && index->m1 <= kelvane::kMaxRetestMean);
        Check(index->m2 >= kelvane::kMinRetestMean && index->m2 <= kelvane::kMaxRetestMean);
        Check(index->sd1 > 0 && index->sd2 > 0 && index->r12 > -1 && index->r12 < 1);
        Check(index->n >= kelvane::kMinRetestSampleSize);
    }
    Check(any);
    return 0;
}
