// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The records of an existing archive, exactly as they are stored: every
// header field, name, extra field and comment byte for byte, and where each
// entry lies, read through zip_format.h with every length and offset checked
// against the bytes that are there.
#pragma once

#include "zip_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::zip {

// Random access to an archive's bytes: a file, or memory in the fuzz target.
class ArchiveBytes {
public:
    virtual ~ArchiveBytes() = default;
    virtual std::uint64_t size() const = 0;
    // Fills buffer with exactly size bytes from offset; false when they are
    // not all there or cannot be read.
    virtual bool read(std::uint64_t offset, void* buffer, std::size_t size) = 0;
};

class MemoryBytes : public ArchiveBytes {
public:
    MemoryBytes(const void* data, std::size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, void* buffer, std::size_t size) override;

private:
    const unsigned char* m_data;
    std::size_t m_size;
};

struct RawEntry {
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0; // from a zip64 block where the header says so
    std::uint64_t uncompressedSize = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t localOffset = 0;
    std::uint64_t dataOffset = 0; // first byte after the local header
    std::uint64_t spaceEnd = 0;   // where the next entry's local header or the directory begins
    std::string name;             // bytes as stored, NULs and all
    std::string centralExtra;
    std::string localExtra;
    std::string comment;
};

struct RawArchive {
    std::vector<RawEntry> entries; // in directory order
    std::string comment;           // as far as the file holds it
    std::uint64_t directoryOffset = 0;
    bool zip64 = false; // it has a zip64 end record
};

// Reads the archive as the game finds it: the end record the game finds
// (bytes after it and before the first entry belong to no entry), the
// zip64 end record if any, exactly the counted directory entries, and each
// local header saying what the game compares with its directory entry.
// Times, extra fields, comments and disk numbers decide nothing; with a data
// descriptor the directory decides. Where entries' data lies is checked as
// it is read (OldArchive), against the true length of its stream.
Finding readRecords(ArchiveBytes& bytes, RawArchive& archive);

// An extra field without its blocks of the given id. False when a block runs
// past the field's end; fewer than four bytes after the last block (zipalign's
// padding, or stray bytes) are kept as they are.
bool removeExtraBlocks(std::string_view extra, std::uint16_t id, std::string& kept);

} // namespace corvane::zip
