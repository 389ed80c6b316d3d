// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_limits.h"

namespace corvane::zip {

namespace {
// Fixed parts of a zip local file header, central directory header and end of central directory
// record; names, extra fields and comments come on top of them.
constexpr std::uint64_t localHeaderBytes = 30;
constexpr std::uint64_t centralHeaderBytes = 46;
constexpr std::uint64_t endRecordBytes = 22;
constexpr std::uint64_t fourGiB = std::uint64_t{1} << 32;
} // namespace

std::string checkFileSize(std::uint64_t size)
{
    if (size > maxField32)
        return "file of 4 GiB or more (" + std::to_string(size) + " bytes); the game cannot read it";
    return {};
}

std::string checkEntryCount(std::uint64_t count)
{
    if (count > maxEntries)
        return "more than " + std::to_string(maxEntries) + " entries (" + std::to_string(count) +
            "); the game cannot read the archive";
    return {};
}

std::string ArchiveBudget::add(const EntryLayout& entry)
{
    // Counts the entry being added, so with 65,535 entries already counted the next one is
    // refused.
    if (std::string error = checkEntryCount(m_entries + 1); !error.empty())
        return error;
    if (entry.nameBytes > maxField16 || entry.localExtraBytes > maxField16 ||
        entry.centralExtraBytes > maxField16 || entry.commentBytes > maxField16)
        return "entry name, extra field or comment longer than 65,535 bytes";
    if (entry.uncompressedSize > maxField32 || entry.compressedSize > maxField32)
        return "entry of 4 GiB or more; the game cannot read it";
    // The new entry's local header starts at m_dataEnd, and that offset goes into a 32-bit field
    // of its central record.
    if (m_dataEnd > maxField32)
        return "archive would reach 4 GiB; the game cannot read it";
    // Example: at m_dataEnd 0, a 10-byte name with 100 compressed bytes ends the data at 30 + 10 +
    // 100 = 140, and the central directory grows by 46 + 10 = 56.
    const std::uint64_t dataEnd =
        m_dataEnd + localHeaderBytes + entry.nameBytes + entry.localExtraBytes + entry.compressedSize;
    const std::uint64_t centralBytes =
        m_centralBytes + centralHeaderBytes + entry.nameBytes + entry.centralExtraBytes + entry.commentBytes;
    if (dataEnd + centralBytes + endRecordBytes > fourGiB - 1)
        return "archive would reach 4 GiB; the game cannot read it";
    // Nothing is counted before every check has passed, so a refused entry leaves the budget as it
    // was.
    ++m_entries;
    m_dataEnd = dataEnd;
    m_centralBytes = centralBytes;
    return {};
}

std::string ArchiveBudget::finish(std::uint64_t archiveCommentBytes) const
{
    if (archiveCommentBytes > maxField16)
        return "archive comment longer than 65,535 bytes";
    // m_dataEnd is the central directory's offset and m_centralBytes its size, each kept in a
    // 32-bit field of the end record; the whole file, archive comment included, must stay below
    // 2^32 bytes.
    if (m_dataEnd > maxField32 || m_centralBytes > maxField32 ||
        m_dataEnd + m_centralBytes + endRecordBytes + archiveCommentBytes > fourGiB - 1)
        return "archive would reach 4 GiB; the game cannot read it";
    return {};
}

} // namespace corvane::zip
