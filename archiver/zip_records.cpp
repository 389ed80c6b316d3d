// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_records.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

namespace corvane::zip {

namespace {

// The largest window any reader searches for the end record: the record and
// the longest comment. Beyond the game's window it only tells "the game
// cannot find it" from "there is none".
constexpr std::size_t widestEndWindow = EndRecord::bytes + 0xFFFF;

Finding found(Problem problem, std::uint64_t number = 0) { return {problem, {}, number}; }
Finding found(Problem problem, const RawEntry& entry, std::uint64_t number = 0)
{
    return {problem, entry.name, number};
}

// Reads size bytes at offset into text; false when they are not there.
bool readText(ArchiveBytes& bytes, std::uint64_t offset, std::size_t size, std::string& text)
{
    text.assign(size, '\0');
    return size == 0 || bytes.read(offset, text.data(), size);
}

template <typename Record> bool readRecordAt(ArchiveBytes& bytes, std::uint64_t offset, Record& record)
{
    std::string raw;
    if (!readText(bytes, offset, Record::bytes, raw))
        return false;
    Cursor cursor(raw);
    return readRecord(cursor, record);
}

// Splits an extra field into whole blocks (each with its four-byte header)
// and the few bytes after them; the number of the block that runs past the
// field's end, or 0.
std::size_t splitExtra(std::string_view extra, std::vector<std::string_view>& blocks, std::string_view& rest)
{
    blocks.clear();
    Cursor cursor(extra);
    while (cursor.left() >= 4) {
        std::uint16_t id = 0, length = 0;
        cursor.field(id);
        cursor.field(length);
        if (length > cursor.left())
            return blocks.size() + 1;
        blocks.push_back(extra.substr(extra.size() - cursor.left() - 4, 4 + length));
        cursor.take(length);
    }
    rest = extra.substr(extra.size() - cursor.left());
    return 0;
}

std::uint16_t blockId(std::string_view block)
{
    std::uint16_t id = 0;
    Cursor cursor(block);
    cursor.field(id);
    return id;
}

// The values whose 32-bit fields hold the zip64 marker, from the zip64
// block in their order. False when the block is missing or too short.
bool readZip64(std::string_view extra, const std::vector<std::uint64_t*>& wanted)
{
    if (wanted.empty())
        return true;
    std::vector<std::string_view> blocks;
    std::string_view rest;
    splitExtra(extra, blocks, rest);
    const auto block = std::find_if(blocks.begin(), blocks.end(),
                                    [](std::string_view b) { return blockId(b) == zip64ExtraId; });
    if (block == blocks.end())
        return false;
    Cursor cursor(block->substr(4));
    for (std::uint64_t* value : wanted)
        cursor.field(*value);
    return cursor.whole();
}

std::vector<std::uint64_t*> markedFields(std::initializer_list<std::uint64_t*> fields)
{
    std::vector<std::uint64_t*> marked;
    for (std::uint64_t* field : fields)
        if (*field == marker32)
            marked.push_back(field);
    return marked;
}

struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
    std::uint64_t end = 0; // where the end record (or zip64 end record) begins
    std::string comment;
    bool zip64 = false;
};

std::string bytesOf(std::uint32_t value)
{
    std::string bytes;
    Appender(bytes).field(value);
    return bytes;
}

const std::string endNeedle = bytesOf(signature::endRecord);

// The last end-record signature before `before` in the window, as the game
// searches.
std::optional<std::size_t> lastSignature(std::string_view tail, std::size_t windowStart,
                                         std::size_t before = std::string_view::npos)
{
    if (before == 0)
        return std::nullopt;
    const std::size_t at = tail.rfind(endNeedle, before == std::string_view::npos ? before : before - 1);
    if (at == std::string_view::npos || at < windowStart)
        return std::nullopt;
    return at;
}

Finding readZip64End(ArchiveBytes& bytes, const EndRecord& record, Directory& directory)
{
    Zip64Locator locator;
    if (directory.end < Zip64Locator::bytes ||
        !readRecordAt(bytes, directory.end - Zip64Locator::bytes, locator))
        return {};
    directory.zip64 = true;
    const std::uint64_t locatorAt = directory.end - Zip64Locator::bytes;
    if (locator.recordDisk != 0 || locator.disks > 1)
        return found(Problem::spansDisks);
    Zip64EndRecord record64;
    if (locator.recordOffset > locatorAt || locatorAt - locator.recordOffset < Zip64EndRecord::bytes ||
        !readRecordAt(bytes, locator.recordOffset, record64))
        return found(Problem::zip64EndMissing);
    if (record64.recordSize != locatorAt - locator.recordOffset - 12)
        return found(Problem::zip64EndMisplaced);
    if (record64.disk != 0 || record64.directoryDisk != 0)
        return found(Problem::spansDisks);
    if (record64.entriesHere != record64.entries)
        return found(Problem::zip64CountsDiffer);
    // Where the classic record holds a value rather than the zip64 marker,
    // the two must agree: the game reads only the classic one.
    const bool agree = (record.entries == marker16 || record.entries == record64.entries) &&
        (record.directorySize == marker32 || record.directorySize == record64.directorySize) &&
        (record.directoryOffset == marker32 || record.directoryOffset == record64.directoryOffset) &&
        (record.disk == marker16 || record.disk == 0) &&
        (record.directoryDisk == marker16 || record.directoryDisk == 0);
    if (!agree)
        return found(Problem::zip64Disagrees);
    directory.entries = record64.entries;
    directory.size = record64.directorySize;
    directory.offset = record64.directoryOffset;
    directory.end = locator.recordOffset;
    return {};
}

Finding readEndRecords(ArchiveBytes& bytes, Directory& directory)
{
    const std::uint64_t size = bytes.size();
    if (size < EndRecord::bytes)
        return found(Problem::tooShort);
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, widestEndWindow));
    std::string tail;
    if (!readText(bytes, size - tailSize, tailSize, tail))
        return found(Problem::endUnreadable);
    const std::size_t gameStart = tailSize - std::min(tailSize, gameEndWindow);
    const std::optional<std::size_t> at = lastSignature(tail, gameStart);
    if (!at) {
        std::uint16_t commentBytes = 0;
        const std::optional<std::size_t> beyond = lastSignature(tail, 0);
        if (!beyond || tailSize - *beyond < EndRecord::bytes)
            return found(Problem::noEndRecord);
        Cursor cursor(std::string_view(tail).substr(*beyond + 20));
        cursor.field(commentBytes);
        return found(Problem::endOutOfGameReach, commentBytes);
    }
    if (tailSize - *at < EndRecord::bytes)
        return found(Problem::endRecordCut);
    EndRecord record;
    Cursor cursor(std::string_view(tail).substr(*at));
    readRecord(cursor, record);
    // Another record further back whose comment reaches exactly to the end
    // is the one its maker wrote, and the one the game reads lies in it.
    for (auto earlier = lastSignature(tail, gameStart, *at); earlier; earlier = lastSignature(tail, gameStart, *earlier)) {
        EndRecord other;
        Cursor look(std::string_view(tail).substr(*earlier));
        if (readRecord(look, other) && tailSize - *earlier - EndRecord::bytes == other.commentBytes)
            return found(Problem::secondEndRecord);
    }
    // What the record says its comment is, as far as the file holds it;
    // anything after that belongs to no entry.
    directory.comment = cursor.take(std::min<std::size_t>(record.commentBytes, cursor.left()));
    if (record.entriesHere != record.entries)
        return found(Problem::countsDiffer);
    directory.entries = record.entries;
    directory.size = record.directorySize;
    directory.offset = record.directoryOffset;
    directory.end = size - (tailSize - *at);
    if (Finding problem = readZip64End(bytes, record, directory))
        return problem;
    if (!directory.zip64 && (record.disk != 0 || record.directoryDisk != 0))
        return found(Problem::spansDisks);
    if (!directory.zip64 && (record.directoryOffset == marker32 || record.directorySize == marker32))
        return found(Problem::zip64EndMissing);
    if (directory.offset > directory.end || directory.end - directory.offset < directory.size)
        return found(Problem::directoryMisplaced);
    if (const std::uint64_t before = directory.end - directory.offset - directory.size; before != 0)
        return found(Problem::bytesBeforeEntries, before);
    if (directory.entries > directory.size / CentralHeader::bytes)
        return found(Problem::countTooLarge);
    return {};
}

Finding readDirectory(ArchiveBytes& bytes, const Directory& directory, std::vector<RawEntry>& entries)
{
    std::string raw;
    if (directory.size > std::numeric_limits<std::size_t>::max() ||
        !readText(bytes, directory.offset, static_cast<std::size_t>(directory.size), raw))
        return found(Problem::directoryUnreadable);
    Cursor cursor(raw);
    entries.reserve(static_cast<std::size_t>(directory.entries));
    for (std::uint64_t i = 0; i < directory.entries; ++i) {
        CentralHeader header;
        if (!readRecord(cursor, header))
            return found(Problem::centralHeaderDamaged, i + 1);
        RawEntry entry;
        entry.versionMadeBy = header.versionMadeBy;
        entry.versionNeeded = header.versionNeeded;
        entry.flags = header.flags;
        entry.method = header.method;
        entry.dosTime = header.dosTime;
        entry.dosDate = header.dosDate;
        entry.crc = header.crc;
        entry.compressedSize = header.compressedSize;
        entry.uncompressedSize = header.uncompressedSize;
        entry.internalAttributes = header.internalAttributes;
        entry.externalAttributes = header.externalAttributes;
        entry.localOffset = header.localOffset;
        entry.name = cursor.take(header.nameBytes);
        entry.centralExtra = cursor.take(header.extraBytes);
        entry.comment = cursor.take(header.commentBytes);
        if (!cursor.whole())
            return found(Problem::centralHeaderCut, i + 1);
        std::vector<std::string_view> blocks;
        std::string_view rest;
        if (const std::size_t bad = splitExtra(entry.centralExtra, blocks, rest))
            return found(Problem::extraDamaged, entry, bad);
        // The disk number, last in the zip64 block, is not read: one file
        // is one disk, whatever an entry claims.
        if (!readZip64(entry.centralExtra,
                       markedFields({&entry.uncompressedSize, &entry.compressedSize, &entry.localOffset})))
            return found(Problem::zip64BlockMissing, entry);
        // A name is a C string to the game: what follows a NUL would be lost
        // and the entry read as another one.
        if (entry.name.find('\0') != std::string::npos)
            return found(Problem::nulInName, entry);
        entries.push_back(std::move(entry));
    }
    if (cursor.left() != 0)
        return found(Problem::directoryLonger, directory.entries);
    return {};
}

// With a data descriptor the local header may hold each of the CRC and
// sizes or leave it 0; without, it must hold them all, as the game checks.
bool sameOrDeferred(std::uint64_t local, std::uint64_t central, bool deferred)
{
    return local == central || (deferred && local == 0);
}

Finding readLocalHeader(ArchiveBytes& bytes, std::uint64_t areaEnd, RawEntry& entry)
{
    LocalHeader header;
    if (entry.localOffset > areaEnd || areaEnd - entry.localOffset < LocalHeader::bytes ||
        !readRecordAt(bytes, entry.localOffset, header))
        return found(Problem::localHeaderMissing, entry);
    const std::uint64_t headerEnd = entry.localOffset + LocalHeader::bytes;
    std::string name;
    if (areaEnd - headerEnd < std::uint64_t{header.nameBytes} + header.extraBytes ||
        !readText(bytes, headerEnd, header.nameBytes, name) ||
        !readText(bytes, headerEnd + header.nameBytes, header.extraBytes, entry.localExtra))
        return found(Problem::localHeaderCut, entry);
    if (name != entry.name)
        return found(Problem::localNameDiffers, entry);
    std::vector<std::string_view> blocks;
    std::string_view rest;
    if (const std::size_t bad = splitExtra(entry.localExtra, blocks, rest))
        return found(Problem::extraDamaged, entry, bad);
    if (header.method != entry.method)
        return found(Problem::localMethodDiffers, entry);
    std::uint64_t compressed = header.compressedSize;
    std::uint64_t uncompressed = header.uncompressedSize;
    if (!readZip64(entry.localExtra, markedFields({&uncompressed, &compressed})))
        return found(Problem::zip64BlockMissing, entry);
    const bool deferred = header.flags & flagDataDescriptor;
    if (!sameOrDeferred(header.crc, entry.crc, deferred) ||
        !sameOrDeferred(compressed, entry.compressedSize, deferred) ||
        !sameOrDeferred(uncompressed, entry.uncompressedSize, deferred))
        return found(Problem::localSizesDiffer, entry);
    entry.dataOffset = headerEnd + header.nameBytes + header.extraBytes;
    return {};
}

} // namespace

bool MemoryBytes::read(std::uint64_t offset, void* buffer, std::size_t size)
{
    if (offset > m_size || m_size - offset < size)
        return false;
    std::memcpy(buffer, m_data + offset, size);
    return true;
}

Finding readRecords(ArchiveBytes& bytes, RawArchive& archive)
{
    archive = {};
    Directory directory;
    if (Finding problem = readEndRecords(bytes, directory))
        return problem;
    std::vector<RawEntry> entries;
    if (Finding problem = readDirectory(bytes, directory, entries))
        return problem;
    for (RawEntry& entry : entries)
        if (Finding problem = readLocalHeader(bytes, directory.offset, entry))
            return problem;
    // In file order, each entry's room ends where the next one's header
    // begins; two headers in one place are two entries claiming one.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].localOffset < entries[b].localOffset; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        RawEntry& entry = entries[order[i]];
        entry.spaceEnd = i + 1 < order.size() ? entries[order[i + 1]].localOffset : directory.offset;
        if (entry.spaceEnd < entry.dataOffset)
            return found(Problem::headersOverlap, entries[order[i + 1]]);
    }
    archive.entries = std::move(entries);
    archive.comment = std::move(directory.comment);
    archive.directoryOffset = directory.offset;
    archive.zip64 = directory.zip64;
    return {};
}

bool removeExtraBlocks(std::string_view extra, std::uint16_t id, std::string& kept)
{
    std::vector<std::string_view> blocks;
    std::string_view rest;
    if (splitExtra(extra, blocks, rest) != 0)
        return false;
    kept.clear();
    for (const std::string_view block : blocks)
        if (blockId(block) != id)
            kept += block;
    kept += rest;
    return true;
}

} // namespace corvane::zip
