// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace corvane {

// What the archive check can find wrong with a zip archive, as codes with
// one table of words (ZipFault.cpp), so that callers and tests compare codes.
enum class ZipFault {
    None,
    // The archive as a whole.
    CannotOpen,
    TooShort,
    EndUnreadable,
    NoEndForGame,
    SecondEndRecord,
    SpansDisks,
    CountsDiffer,
    DirectoryMisplaced,
    BytesBeforeEntries,
    DirectoryUnreadable,
    DirectoryCut,
    DirectoryEntryCut,
    DirectoryLonger,
    EntriesOverlap,
    RunsIntoDirectory,
    LibzipCountsDiffer,
    LibzipDisagrees,
    // One entry.
    ExtraDamaged,
    NulInName,
    Encrypted,
    NewerReader,
    NoLocalHeader,
    LocalNameDiffers,
    LocalMethodDiffers,
    LocalSizesDiffer,
    DataUnreadable,
    StoredSizesDiffer,
    StreamCutShort,
    StreamDamaged,
    UnpacksLarger,
    DataAfterStream,
    UnpacksOtherSize,
    CrcFails,
    NoMemory,
};

// The words for a fault, as the check reports it: "%1" and "%2" in the
// table take the numbers or names given.
QString zipFaultText(ZipFault fault, const QString &first = {}, const QString &second = {});

} // namespace corvane
