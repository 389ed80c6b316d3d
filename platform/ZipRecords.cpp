// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ZipRecords.h"

#include <algorithm>

namespace corvane {

// An out-of-range start is clamped into the bytes, but the cursor is then not whole, so it reads
// nothing. For example, -1 from a failed lastIndexOf starts at 0 and every read fails.
ZipCursor::ZipCursor(const QByteArray &bytes, qint64 at)
    : m_bytes(bytes)
    , m_at(std::clamp<qint64>(at, 0, bytes.size()))
{
    m_whole = at >= 0 && at <= bytes.size();
}

QByteArray ZipCursor::take(qint64 size)
{
    // A failed take marks the cursor broken for good and jumps to the end, so one whole() check
    // after a run of reads covers all of them.
    if (!m_whole || size < 0 || size > left()) {
        m_whole = false;
        m_at = m_bytes.size();
        return {};
    }
    const QByteArray taken = m_bytes.mid(m_at, size);
    m_at += size;
    return taken;
}

quint64 ZipCursor::number(int size)
{
    const QByteArray bytes = take(size);
    quint64 value = 0;
    // Builds the value from the last byte down, which is little-endian. For example, bytes 50 4B
    // 03 04 give zipsig::local. A short take gives no bytes and the value 0.
    for (qsizetype i = bytes.size(); i-- > 0;)
        value = (value << 8) | uchar(bytes[i]);
    return value;
}

bool ZipLocalHeader::read(ZipCursor &c)
{
    signature = c.u32();
    // Fields are read in their order in the record, 30 bytes in all, matching
    // ZipLocalHeader::size.
    versionNeeded = c.u16(), flags = c.u16(), method = c.u16(), time = c.u16(), date = c.u16();
    crc = c.u32(), compressedSize = c.u32(), size32 = c.u32();
    nameLength = c.u16(), extraLength = c.u16();
    // All fields are read before the check, so a short buffer leaves zeros and fails both tests.
    return c.whole() && signature == zipsig::local;
}

bool ZipCentralHeader::read(ZipCursor &c)
{
    signature = c.u32();
    versionMadeBy = c.u16(), versionNeeded = c.u16(), flags = c.u16(), method = c.u16();
    time = c.u16(), date = c.u16();
    crc = c.u32(), compressedSize = c.u32(), size32 = c.u32();
    nameLength = c.u16(), extraLength = c.u16(), commentLength = c.u16(), disk = c.u16(), internal = c.u16();
    external = c.u32(), localOffset = c.u32();
    return c.whole() && signature == zipsig::central;
}

bool ZipEndRecord::read(ZipCursor &c)
{
    signature = c.u32();
    disk = c.u16(), directoryDisk = c.u16(), entriesHere = c.u16(), entries = c.u16();
    directorySize = c.u32(), directoryOffset = c.u32();
    commentLength = c.u16();
    return c.whole() && signature == zipsig::end;
}

bool zipExtraIsWhole(const QByteArray &extra, bool &zip64)
{
    ZipCursor cursor(extra);
    // Each block starts with a 4-byte id and length. Up to three stray bytes after the last block
    // are accepted.
    while (cursor.left() >= 4) {
        const quint16 id = cursor.u16();
        const quint16 length = cursor.u16();
        // This is set before the length check, so a damaged zip64 block still counts as zip64. It
        // is never cleared.
        if (id == zipZip64ExtraId)
            zip64 = true;
        // For example, 6 bytes with length 5 leave 2 to read, so the field is not whole.
        if (length > cursor.left())
            return false;
        cursor.skip(length);
    }
    return true;
}

} // namespace corvane
