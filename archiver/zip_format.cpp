// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_format.h"

#include <algorithm>
#include <iterator>

namespace corvane::zip {

namespace {

// One row of the message table: the problem, which of the three kinds it is, and its words.
struct Text {
    Problem problem;
    ProblemKind kind;
    bool namesEntry;   // the words follow the entry's name
    const char* words; // "{n}" stands for the finding's number
};

// Short names that keep each row of texts on one line; archive and entry are the two values of
// namesEntry.
constexpr bool archive = false;
constexpr bool entry = true;
constexpr ProblemKind structure = ProblemKind::structure;
constexpr ProblemKind notCarriable = ProblemKind::notCarriable;
constexpr ProblemKind data = ProblemKind::damagedData;

// Each Problem but none has exactly one row here, so the order of rows does not matter to textOf.
// For the damaged-data kind, describe names the entry whatever namesEntry says.
constexpr Text texts[] = {
    {Problem::tooShort, structure, archive, "it is too short to be a zip archive"},
    {Problem::endUnreadable, structure, archive, "its end cannot be read"},
    {Problem::noEndRecord, structure, archive, "it has no end-of-directory record"},
    {Problem::endRecordCut, structure, archive, "an end-of-directory signature lies in the last bytes of the file"},
    {Problem::secondEndRecord, structure, archive, "its comment holds a second end-of-directory record"},
    {Problem::countsDiffer, structure, archive, "its end record counts its entries twice, differently"},
    {Problem::spansDisks, structure, archive, "it spans several disks"},
    {Problem::zip64EndMissing, structure, archive, "its zip64 end record is missing"},
    {Problem::zip64EndMisplaced, structure, archive, "its zip64 end record does not lie right before its locator"},
    {Problem::zip64CountsDiffer, structure, archive, "its zip64 end record counts its entries twice, differently"},
    {Problem::zip64Disagrees, structure, archive, "its end record and its zip64 end record disagree"},
    {Problem::directoryMisplaced, structure, archive, "its directory does not end where its end record begins"},
    {Problem::bytesBeforeEntries, structure, archive,
     "it has {n} bytes of something else before its entries, which its directory does not count"},
    {Problem::countTooLarge, structure, archive, "its end record counts more entries than its directory can hold"},
    {Problem::directoryUnreadable, structure, archive, "its directory cannot be read"},
    {Problem::centralHeaderDamaged, structure, archive, "its directory entry {n} is damaged"},
    {Problem::centralHeaderCut, structure, archive, "its directory entry {n} runs past the end of the directory"},
    {Problem::directoryLonger, structure, archive, "its directory holds more than the {n} entries its end record counts"},
    {Problem::extraDamaged, structure, entry, "has a damaged extra field: its block {n} runs past its end"},
    {Problem::zip64BlockMissing, structure, entry, "lacks the zip64 block its header refers to"},
    {Problem::localHeaderMissing, structure, entry, "has no local header where the directory says"},
    {Problem::localHeaderCut, structure, entry, "has a local header that runs into the directory"},
    {Problem::localNameDiffers, structure, entry, "has a local header for another name"},
    {Problem::localMethodDiffers, structure, entry, "has a local header with another compression method"},
    {Problem::localSizesDiffer, structure, entry, "has a local header with other sizes or another CRC"},
    {Problem::headersOverlap, structure, entry, "overlaps the entry before it"},
    {Problem::dataOverlaps, structure, entry, "has data that overlaps the entry after it"},
    {Problem::runsIntoDirectory, structure, entry, "runs into the directory"},
    {Problem::nulInName, structure, entry, "has a NUL byte in its name"},
    {Problem::readersCountDiffer, structure, archive, "libzip, a second reader, counts its entries differently"},
    {Problem::readersDisagree, structure, entry, "is read differently by libzip, a second reader"},
    {Problem::endOutOfGameReach, notCarriable, archive,
     "its comment of {n} bytes puts its end record out of the game's reach (65,513 bytes at most)"},
    {Problem::encrypted, notCarriable, entry, "is encrypted, which the game cannot read"},
    {Problem::unreadableMethod, notCarriable, entry,
     "uses compression method {n}; the game reads only stored and deflated entries"},
    {Problem::emptyName, notCarriable, entry, "has an empty name, which unzip takes for another entry's"},
    {Problem::dataUnreadable, data, entry, "its data cannot be read"},
    {Problem::streamCutShort, data, entry, "its deflate stream is cut short"},
    {Problem::streamDamaged, data, entry, "its deflate stream is damaged"},
    {Problem::unpacksLarger, data, entry, "it unpacks to more than its declared {n} bytes"},
    {Problem::unpacksSmaller, data, entry, "it unpacks to fewer than its declared {n} bytes"},
    {Problem::crcFails, data, entry, "its data fails the CRC check"},
    {Problem::storedSizesDiffer, data, entry, "it is stored, but declares two different sizes"},
    {Problem::dataChanged, data, entry, "it changed while it was being read"},
};

const Text& textOf(Problem problem)
{
    const auto found = std::find_if(std::begin(texts), std::end(texts),
                                    [problem](const Text& text) { return text.problem == problem; });
    // A problem missing from the table, which is only Problem::none, gets these words and the
    // structure kind.
    static const Text none{Problem::none, structure, archive, "it has no problem"};
    return found == std::end(texts) ? none : *found;
}

} // namespace

// Once one read falls short the rest is dropped, so every later take also comes back empty and the
// fields after a gap cannot be read from the wrong place.
std::string_view Cursor::take(std::size_t size)
{
    if (m_short || size > m_rest.size()) {
        m_short = true;
        m_rest = {};
        return {};
    }
    const std::string_view taken = m_rest.substr(0, size);
    m_rest.remove_prefix(size);
    return taken;
}

std::uint64_t Cursor::number(std::size_t size)
{
    const std::string_view bytes = take(size);
    // Little-endian: the bytes are folded from last to first, so 50 4B 03 04 gives 0x04034B50,
    // signature::localHeader. A short take yields no bytes and so 0.
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Lowest byte first and only size bytes: 0x1234 with size 2 appends 34 12, and any bits above size
// bytes are dropped.
void Appender::number(std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i, value >>= 8)
        m_out += static_cast<char>(value & 0xFF);
}

ProblemKind kindOf(Problem problem) { return textOf(problem).kind; }

// Only the first "{n}" is filled with finding.number. The entry's text is built even for archive
// problems, where finding.entry may be empty and it goes unused.
std::string describe(const Finding& finding, const std::string& path)
{
    const Text& text = textOf(finding.problem);
    std::string words = text.words;
    if (const std::size_t at = words.find("{n}"); at != std::string::npos)
        words.replace(at, 3, std::to_string(finding.number));
    const std::string entry = "the entry " + printableName(finding.entry);
    switch (text.kind) {
    case ProblemKind::structure:
        // Entry words read as a predicate of the entry, so the name leads, as in "Zip file
        // structure invalid (a.pk3): the entry "x" has a NUL byte in its name".
        return "Zip file structure invalid (" + path + "): " + (text.namesEntry ? entry + " " + words : words);
    case ProblemKind::notCarriable:
        // For example "a.pk3 cannot be updated: the entry "x" is encrypted, which the game cannot
        // read".
        return path + " cannot be updated: " +
            (text.namesEntry ? entry + " " + words : words);
    case ProblemKind::damagedData:
        break;
    }
    // Reached only for damagedData, whose words begin with "it" after the colon: "the entry
    // "maps/x.bsp" of a.pk3 is damaged: its deflate stream is cut short".
    return entry + " of " + path + " is damaged: " + words;
}

// Each byte below 0x20 becomes '?'; the cast to unsigned char leaves bytes from 0x80 up, as in
// UTF-8 names, unchanged, and 0x7F passes too. An empty name shows as a pair of quotes.
std::string printableName(std::string_view name)
{
    std::string text;
    for (const char c : name)
        text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return "\"" + text + "\"";
}

} // namespace corvane::zip
