#include "Letter/StoredZip.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace kelvane {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Zip's numbers are little-endian.
void Put16(std::string& out, std::size_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::size_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

// The largest size or offset a zip without its zip64 extensions holds.
constexpr std::size_t kZip32Limit = std::numeric_limits<std::uint32_t>::max() - 1;

void CheckFits(std::size_t value, const char* what)
{
    if (value > kZip32Limit)
        throw std::length_error(std::string("a document's ") + what + " is too large for a zip archive");
}

// The fields that a local header and a central-directory record share, from
// "version needed to extract" to "extra field length".
void PutCommonFields(std::string& out, const ZipEntry& entry, std::uint32_t crc)
{
    constexpr std::size_t kVersionNeeded = 10; // 1.0: stored entries only
    constexpr std::size_t kDosDate1980 = (0 << 9) | (1 << 5) | 1; // 1980-01-01
    Put16(out, kVersionNeeded);
    Put16(out, 0); // flags
    Put16(out, 0); // method: stored
    Put16(out, 0); // time: 00:00:00
    Put16(out, kDosDate1980);
    Put32(out, crc);
    Put32(out, entry.bytes.size()); // compressed size
    Put32(out, entry.bytes.size()); // uncompressed size
    Put16(out, entry.name.size());
    Put16(out, 0); // extra field length
}

} // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = kCrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string StoredZip(const std::vector<ZipEntry>& entries)
{
    if (entries.size() >= 0xFFFF)
        throw std::length_error("a document has too many parts for a zip archive");
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        CheckFits(entry.bytes.size(), "part");
        if (entry.name.empty() || entry.name.size() > 0xFFFF)
            throw std::length_error("a document's part has no name a zip archive holds");
        const std::uint32_t crc = Crc32(entry.bytes);
        const std::size_t offset = archive.size();
        CheckFits(offset, "content");

        Put32(archive, 0x04034B50); // local file header
        PutCommonFields(archive, entry, crc);
        archive += entry.name;
        archive += entry.bytes;

        Put32(directory, 0x02014B50); // central directory file header
        Put16(directory, 10); // version made by: MS-DOS, 1.0
        PutCommonFields(directory, entry, crc);
        Put16(directory, 0); // comment length
        Put16(directory, 0); // disk number
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += entry.name;
    }
    const std::size_t directoryOffset = archive.size();
    CheckFits(directoryOffset + directory.size(), "content");
    archive += directory;
    Put32(archive, 0x06054B50); // end of central directory
    Put16(archive, 0); // this disk
    Put16(archive, 0); // the directory's disk
    Put16(archive, entries.size());
    Put16(archive, entries.size());
    Put32(archive, directory.size());
    Put32(archive, directoryOffset);
    Put16(archive, 0); // comment length
    return archive;
}

} // namespace kelvane
