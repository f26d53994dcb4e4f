// The number of pages of the methods notes' PDF, which every report's citation
// gives as its page range. tools/docs/methods-doc counts the pages of the PDF it
// builds and fails when they differ from this number (--update-pages writes it).
#pragma once

namespace kelvane {

inline constexpr int kMethodsNotesPages = 20;

} // namespace kelvane
