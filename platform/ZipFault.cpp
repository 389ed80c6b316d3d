// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ZipFault.h"

#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

// Pairs a fault code with its words, kept as Latin-1 text and turned into a QString only when
// asked for.
struct FaultText {
    ZipFault fault;
    const char *words;
};

// Each ZipFault except None has exactly one row here, so a new code needs a new row or its text
// comes back empty. Rows are found by search, so their order does not matter.
constexpr FaultText faultTexts[] = {
    {ZipFault::CannotOpen, "it cannot be opened (%1)"},
    {ZipFault::TooShort, "it is too short to be a zip archive"},
    {ZipFault::EndUnreadable, "its end cannot be read"},
    {ZipFault::NoEndForGame, "the game finds no end record in it"},
    {ZipFault::SecondEndRecord, "its comment holds a second end record, which the game would read"},
    {ZipFault::SpansDisks, "it spans several disks"},
    {ZipFault::CountsDiffer, "its end record counts its entries twice, differently"},
    {ZipFault::DirectoryMisplaced, "its directory is not where its end record says"},
    {ZipFault::BytesBeforeEntries, "it holds %1 bytes before its entries that belong to none of them"},
    {ZipFault::DirectoryUnreadable, "its directory cannot be read"},
    {ZipFault::DirectoryCut, "its directory ends before the %1 entries its end record counts"},
    {ZipFault::DirectoryEntryCut, "its directory entry %1 runs past the end of the directory"},
    {ZipFault::DirectoryLonger, "its directory holds more than the %1 entries its end record counts"},
    {ZipFault::EntriesOverlap, "the entries %1 and %2 overlap"},
    {ZipFault::RunsIntoDirectory, "the entry %1 runs into the directory"},
    {ZipFault::LibzipCountsDiffer, "libzip counts its entries differently"},
    {ZipFault::LibzipDisagrees, "libzip reads the entry %1 differently"},
    {ZipFault::ExtraDamaged, "its extra field is damaged"},
    {ZipFault::NulInName, "its name holds a NUL byte"},
    {ZipFault::Encrypted, "it is encrypted"},
    {ZipFault::NewerReader, "it asks for a zip reader of version %1, more than its data needs"},
    {ZipFault::NoLocalHeader, "it has no local header where the directory says"},
    {ZipFault::LocalNameDiffers, "its local header has another name than its directory entry"},
    {ZipFault::LocalMethodDiffers, "its local header has another compression method than its directory entry"},
    {ZipFault::LocalSizesDiffer, "its local header has other sizes or another CRC than its directory entry"},
    {ZipFault::DataUnreadable, "its data cannot be read"},
    {ZipFault::StoredSizesDiffer, "it is stored, but declares two different sizes"},
    {ZipFault::StreamCutShort, "its deflate stream is cut short"},
    {ZipFault::StreamDamaged, "its deflate stream is damaged"},
    {ZipFault::UnpacksLarger, "it unpacks to more than its declared %1 bytes"},
    {ZipFault::DataAfterStream, "its data goes on after its deflate stream ends"},
    {ZipFault::UnpacksOtherSize, "it unpacks to %1 bytes, not its declared %2"},
    {ZipFault::CrcFails, "its data fails the CRC check"},
    {ZipFault::NoMemory, "there is not enough memory to unpack it"},
};

} // namespace

// Finds the code's row by linear search, then fills in as many arguments as the words have markers
// for.
QString zipFaultText(ZipFault fault, const QString &first, const QString &second)
{
    // find_if stops at the first match, so a second row for the same code would never be used.
    const auto found = std::find_if(std::begin(faultTexts), std::end(faultTexts),
                                    [fault](const FaultText &text) { return text.fault == fault; });
    // None has no row, so it gives an empty string, as would any code left out of the table.
    if (found == std::end(faultTexts))
        return {};
    QString text = QString::fromLatin1(found->words);
    // The two-argument arg fills "%1" and "%2" in one pass, so a name that itself holds "%2" is
    // not filled again. For example, EntriesOverlap with "a" and "b" (quoted) gives: the entries
    // "a" and "b" overlap.
    if (text.contains(QLatin1String("%2")))
        return text.arg(first, second);
    // For example, BytesBeforeEntries with "12" gives "it holds 12 bytes before its entries…".
    // Rows without markers skip arg, which would otherwise warn about a missing placeholder.
    if (text.contains(QLatin1String("%1")))
        return text.arg(first);
    return text;
}

} // namespace corvane
