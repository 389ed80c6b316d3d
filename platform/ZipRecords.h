// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace corvane {

// The zip records as the archive check reads them, laid out once: a cursor
// that never reads past its bytes and each record's fixed part; what the
// check can find wrong is in ZipFault.h. The archiver reads the same format
// with code of its own, on purpose.

namespace zipsig {
constexpr quint32 local = 0x04034b50;
constexpr quint32 central = 0x02014b50;
constexpr quint32 end = 0x06054b50;
constexpr quint32 zip64Locator = 0x07064b50;
} // namespace zipsig

constexpr quint16 zipFlagEncrypted = 0x0001;
constexpr quint16 zipFlagDescriptor = 0x0008;
constexpr quint16 zipZip64ExtraId = 0x0001;
constexpr quint16 zipMarker16 = 0xFFFF;
constexpr quint32 zipMarker32 = 0xFFFFFFFF;
// The game looks for the end record's signature in this many last bytes.
constexpr qint64 zipGameEndWindow = 0xFFFF;

// Reads little-endian fields in turn; past the end it reads zeros and is
// no longer whole.
class ZipCursor {
public:
    explicit ZipCursor(const QByteArray &bytes, qint64 at = 0);
    quint16 u16() { return quint16(number(2)); }
    quint32 u32() { return quint32(number(4)); }
    QByteArray take(qint64 size);
    void skip(qint64 size) { take(size); }
    bool whole() const { return m_whole; }
    qint64 left() const { return m_bytes.size() - m_at; }

private:
    quint64 number(int size);
    const QByteArray &m_bytes;
    qint64 m_at;
    bool m_whole = true;
};

struct ZipLocalHeader {
    static constexpr qint64 size = 30;
    quint32 signature = 0;
    quint16 versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
    quint32 crc = 0, compressedSize = 0, size32 = 0;
    quint16 nameLength = 0, extraLength = 0;
    bool read(ZipCursor &cursor);
};

struct ZipCentralHeader {
    static constexpr qint64 size = 46;
    quint32 signature = 0;
    quint16 versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
    quint32 crc = 0, compressedSize = 0, size32 = 0;
    quint16 nameLength = 0, extraLength = 0, commentLength = 0, disk = 0, internal = 0;
    quint32 external = 0, localOffset = 0;
    bool read(ZipCursor &cursor);
};

struct ZipEndRecord {
    static constexpr qint64 size = 22;
    quint32 signature = 0;
    quint16 disk = 0, directoryDisk = 0, entriesHere = 0, entries = 0;
    quint32 directorySize = 0, directoryOffset = 0;
    quint16 commentLength = 0;
    bool read(ZipCursor &cursor);
};

// Whether an extra field is a run of whole blocks (fewer than four bytes may
// follow the last, as padding or stray bytes), and whether one of them is a
// zip64 block.
bool zipExtraIsWhole(const QByteArray &extra, bool &zip64);

} // namespace corvane
