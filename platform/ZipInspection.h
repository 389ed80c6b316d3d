// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Platform.h"

class QIODevice;

namespace corvane {

// Reads a zip archive as the game reads it and checks what the game relies
// on: its entries as the game lists them; the end record found where the game
// looks; a directory of exactly the counted entries; each local header saying
// what the game compares with its directory entry; no entry's data reaching
// into the next or the directory; no zip64; and every entry's data unpacked
// whole, to its size and CRC. This reader shares no code with the archiver
// that wrote the archive; libzip, read for a second opinion, must agree with it.
// A listing stops once the entries are known, before any data is read.
enum class ZipDepth { Listing, Whole };

ZipReport inspectZipFile(const QString &nativePath, ZipDepth depth);
ZipReport inspectZipDevice(QIODevice &device, ZipDepth depth);

} // namespace corvane
