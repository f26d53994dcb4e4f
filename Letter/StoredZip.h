// A zip archive whose entries are stored uncompressed, with their CRC-32:
// all an OpenDocument file needs (its first entry, "mimetype", must be
// stored), and small enough to write ourselves, so that the documents are
// made by code without Qt or a compression library, which the web page's
// WebAssembly build shares with the desktop and kelvane-report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The CRC-32 of zip (ISO 3309, reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

struct ZipEntry {
    std::string name; // a relative path with '/', ASCII
    std::string bytes;
};

// The archive of the entries in their order, every entry stored and dated
// 1980-01-01 00:00 (the same document for the same content). Throws
// std::length_error when an entry or the archive would need the zip64
// extensions (4 GiB or more, 65535 entries or more).
std::string StoredZip(const std::vector<ZipEntry>& entries);

} // namespace kelvane
