// Feeds any content to the worksheet data file reader, both as a whole file
// and as six field texts saved by the writer. The reader may refuse content
// only with "Invalid numeric input"; it sets each field at most once, in
// order, with a text that reads back to itself; and content from the writer
// comes back with each number in its own field.
#include "TemplateForm/core/WorksheetDataFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using kelvane::kIndexCount;
using kelvane::ScoreTexts;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Restores content; the fields that received a number keep their texts,
// the others stay empty. Returns false when the content was refused.
bool Restore(std::string_view content, ScoreTexts& fields)
{
    int last = 0;
    try {
        kelvane::RestoreScoreFields(content, [&](int field, const std::string& text) {
            Check(field > last && field <= kIndexCount && !text.empty());
            last = field;
            fields[field - 1] = text;
        });
    } catch (const std::runtime_error& error) {
        Check(std::string_view(error.what()) == "Invalid numeric input");
        return false;
    }
    return true;
}

// A restored text is a plain number with '.' as decimal point that restores
// to itself.
void CheckRestoredText(const std::string& text)
{
    for (char c : text)
        Check(static_cast<unsigned char>(c) > 32 && c != ',');
    ScoreTexts again;
    Check(Restore(text, again) && again[0] == text);
}

bool HasControlCharacter(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);

    ScoreTexts fields;
    Restore(content, fields);
    for (const std::string& text : fields)
        if (!text.empty())
            CheckRestoredText(text);

    // The same bytes as six field texts, one per line, through the writer.
    ScoreTexts texts;
    std::size_t start = 0;
    for (int k = 0; k < kIndexCount && start <= content.size(); ++k) {
        const std::size_t end = std::min(content.find('\n', start), content.size());
        texts[k] = std::string(content.substr(start, end - start));
        start = end + 1;
    }
    ScoreTexts saved;
    const bool accepted = Restore(kelvane::DataFileText(texts), saved);
    bool writerShape = true;
    for (const std::string& text : texts)
        writerShape = writerShape && !HasControlCharacter(text);
    if (accepted && writerShape) {
        // Each field holds the restore of its own text, blanks removed (a
        // text alone is read as one number when it fits the 64-character
        // limit of hand-edited files).
        for (int k = 0; k < kIndexCount; ++k) {
            std::string alone;
            for (char c : texts[k])
                if (c != ' ')
                    alone += c;
            if (alone.size() > 64)
                continue;
            ScoreTexts expected;
            if (!alone.empty())
                Check(Restore(alone, expected));
            Check(saved[k] == expected[0]);
        }
    }
    return 0;
}
