// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The zip format as this archiver reads and writes it: each record's fields
// in their order, listed once and used both ways; a cursor that reads them
// without ever leaving the bytes at hand; and what can be wrong with an
// archive, as codes with one table of words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::zip {

namespace signature {
constexpr std::uint32_t localHeader = 0x04034b50;
constexpr std::uint32_t centralHeader = 0x02014b50;
constexpr std::uint32_t endRecord = 0x06054b50;
constexpr std::uint32_t zip64EndRecord = 0x06064b50;
constexpr std::uint32_t zip64Locator = 0x07064b50;
} // namespace signature

constexpr std::uint16_t flagEncrypted = 0x0001;
constexpr std::uint16_t flagDataDescriptor = 0x0008;
constexpr std::uint16_t zip64ExtraId = 0x0001;
constexpr std::uint16_t methodStored = 0;
constexpr std::uint16_t methodDeflated = 8;
constexpr std::uint16_t marker16 = 0xFFFF;
constexpr std::uint32_t marker32 = 0xFFFFFFFF;
// The game looks for the end record's signature in this many last bytes of
// the file, so the record and its comment must fit in them.
constexpr std::size_t gameEndWindow = 0xFFFF;

// Reads little-endian fields in turn. A read past the end yields zero and
// leaves the cursor short, so a record is read whole or known not to be.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : m_rest(bytes) {}
    void field(std::uint16_t& value) { value = static_cast<std::uint16_t>(number(2)); }
    void field(std::uint32_t& value) { value = static_cast<std::uint32_t>(number(4)); }
    void field(std::uint64_t& value) { value = number(8); }
    std::string_view take(std::size_t size);
    bool whole() const { return !m_short; }
    std::size_t left() const { return m_rest.size(); }

private:
    std::uint64_t number(std::size_t size);
    std::string_view m_rest;
    bool m_short = false;
};

// Appends fields as a record lays them out.
class Appender {
public:
    explicit Appender(std::string& out) : m_out(out) {}
    void field(std::uint16_t value) { number(value, 2); }
    void field(std::uint32_t value) { number(value, 4); }
    void field(std::uint64_t value) { number(value, 8); }

private:
    void number(std::uint64_t value, std::size_t size);
    std::string& m_out;
};

// Each record's fixed part; the variable parts (name, extra field, comment)
// follow it in the order of their lengths.
struct LocalHeader {
    std::uint32_t signature = signature::localHeader;
    std::uint16_t versionNeeded = 0, flags = 0, method = 0, dosTime = 0, dosDate = 0;
    std::uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
    std::uint16_t nameBytes = 0, extraBytes = 0;
    static constexpr std::size_t bytes = 30;
    template <typename F> void fields(F& f)
    {
        f.field(signature), f.field(versionNeeded), f.field(flags), f.field(method), f.field(dosTime), f.field(dosDate);
        f.field(crc), f.field(compressedSize), f.field(uncompressedSize), f.field(nameBytes), f.field(extraBytes);
    }
};

struct CentralHeader {
    std::uint32_t signature = signature::centralHeader;
    std::uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, dosTime = 0, dosDate = 0;
    std::uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
    std::uint16_t nameBytes = 0, extraBytes = 0, commentBytes = 0, diskStart = 0, internalAttributes = 0;
    std::uint32_t externalAttributes = 0, localOffset = 0;
    static constexpr std::size_t bytes = 46;
    template <typename F> void fields(F& f)
    {
        f.field(signature), f.field(versionMadeBy), f.field(versionNeeded), f.field(flags), f.field(method);
        f.field(dosTime), f.field(dosDate), f.field(crc), f.field(compressedSize), f.field(uncompressedSize);
        f.field(nameBytes), f.field(extraBytes), f.field(commentBytes), f.field(diskStart);
        f.field(internalAttributes), f.field(externalAttributes), f.field(localOffset);
    }
};

struct EndRecord {
    std::uint32_t signature = signature::endRecord;
    std::uint16_t disk = 0, directoryDisk = 0, entriesHere = 0, entries = 0;
    std::uint32_t directorySize = 0, directoryOffset = 0;
    std::uint16_t commentBytes = 0;
    static constexpr std::size_t bytes = 22;
    template <typename F> void fields(F& f)
    {
        f.field(signature), f.field(disk), f.field(directoryDisk), f.field(entriesHere), f.field(entries);
        f.field(directorySize), f.field(directoryOffset), f.field(commentBytes);
    }
};

struct Zip64Locator {
    std::uint32_t signature = signature::zip64Locator;
    std::uint32_t recordDisk = 0;
    std::uint64_t recordOffset = 0;
    std::uint32_t disks = 0;
    static constexpr std::size_t bytes = 20;
    template <typename F> void fields(F& f) { f.field(signature), f.field(recordDisk), f.field(recordOffset), f.field(disks); }
};

struct Zip64EndRecord {
    std::uint32_t signature = signature::zip64EndRecord;
    std::uint64_t recordSize = 0; // of what follows this field
    std::uint16_t versionMadeBy = 0, versionNeeded = 0;
    std::uint32_t disk = 0, directoryDisk = 0;
    std::uint64_t entriesHere = 0, entries = 0, directorySize = 0, directoryOffset = 0;
    static constexpr std::size_t bytes = 56;
    template <typename F> void fields(F& f)
    {
        f.field(signature), f.field(recordSize), f.field(versionMadeBy), f.field(versionNeeded), f.field(disk);
        f.field(directoryDisk), f.field(entriesHere), f.field(entries), f.field(directorySize), f.field(directoryOffset);
    }
};

// A record's fixed part from the cursor; false when the bytes run out or its
// signature is not there.
template <typename Record> bool readRecord(Cursor& cursor, Record& record)
{
    const std::uint32_t wanted = record.signature;
    record.fields(cursor);
    return cursor.whole() && record.signature == wanted;
}

template <typename Record> void appendRecord(std::string& out, Record record)
{
    Appender appender(out);
    record.fields(appender);
}

// What can be wrong with an archive being read. Each has one text in the
// table of zip_format.cpp; where it names an entry, Finding carries it.
enum class Problem {
    none,
    // The structure is invalid.
    tooShort,
    endUnreadable,
    noEndRecord,
    endRecordCut,
    secondEndRecord,
    countsDiffer,
    spansDisks,
    zip64EndMissing,
    zip64EndMisplaced,
    zip64CountsDiffer,
    zip64Disagrees,
    directoryMisplaced,
    bytesBeforeEntries,
    countTooLarge,
    directoryUnreadable,
    centralHeaderDamaged,
    centralHeaderCut,
    directoryLonger,
    extraDamaged,
    zip64BlockMissing,
    localHeaderMissing,
    localHeaderCut,
    localNameDiffers,
    localMethodDiffers,
    localSizesDiffer,
    headersOverlap,
    dataOverlaps,
    runsIntoDirectory,
    nulInName,
    readersCountDiffer,
    readersDisagree,
    // It cannot be carried into a package the game and other tools read.
    endOutOfGameReach,
    encrypted,
    unreadableMethod,
    emptyName,
    // An entry's data is damaged.
    dataUnreadable,
    streamCutShort,
    streamDamaged,
    unpacksLarger,
    unpacksSmaller,
    crcFails,
    storedSizesDiffer,
    dataChanged,
};

enum class ProblemKind { structure, notCarriable, damagedData };

struct Finding {
    Problem problem = Problem::none;
    std::string entry;        // the entry's name as stored, where one is named
    std::uint64_t number = 0; // the one number the text may hold
    explicit operator bool() const { return problem != Problem::none; }
};

ProblemKind kindOf(Problem problem);
// The whole message for an archive at path, as zip.exe says it.
std::string describe(const Finding& finding, const std::string& path);

// The name as a message can show it, in quotes: control bytes become '?'.
std::string printableName(std::string_view name);

} // namespace corvane::zip
