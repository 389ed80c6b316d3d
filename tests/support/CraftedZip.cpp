// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CraftedZip.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// Little-endian, low byte first; only the low 16 bits of value are used.
void append16(QByteArray &out, quint32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void append32(QByteArray &out, quint32 value)
{
    // Low half first, so 0x04034b50 lands as the bytes 50 4b 03 04.
    append16(out, value & 0xFFFF);
    append16(out, value >> 16);
}

} // namespace

void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    // Overwrites in place and does not grow the array, so at + 1 must already lie inside bytes.
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    // Same byte order as append32, for patching a field after bytes() has laid the archive out.
    put16(bytes, at, quint16(value & 0xFFFF));
    put16(bytes, at + 2, quint16(value >> 16));
}

CraftedZip &CraftedZip::add(const QByteArray &name, const QByteArray &content, bool deflated)
{
    // Only name, content and method are set; the rest keep the Entry defaults and can be changed
    // through entries afterwards.
    Entry entry;
    entry.name = name;
    entry.content = content;
    entry.deflated = deflated;
    entries.append(entry);
    // Returning *this lets adds be chained.
    return *this;
}

QByteArray CraftedZip::deflate(const QByteArray &data, int blockSize)
{
    z_stream z{};
    // Negative window bits give a raw deflate stream with no zlib header or trailer, the form zip
    // entry data holds.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // compressBound covers one-shot compression; each flush adds bytes, so 64 more per block plus
    // two spare blocks are allowed: 100000 bytes in blocks of 40000 add 64 × 4 = 256.
    std::vector<unsigned char> out(compressBound(uLong(data.size())) + 64 * (data.size() / blockSize + 2));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    for (qsizetype at = 0;; at += blockSize) {
        // Example: 10 bytes in blocks of 4 go in as 4, 4 and 2, with a full flush after the first
        // two; empty data is one Z_FINISH of nothing.
        const qsizetype piece = std::min<qsizetype>(blockSize, data.size() - at);
        const bool last = at + piece >= data.size();
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + at));
        z.avail_in = uInt(piece);
        // A full flush ends each block but the last, on a byte boundary.
        ::deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
        if (last)
            break;
    }
    // total_out counts the output of every call together.
    const QByteArray stream(reinterpret_cast<const char *>(out.data()), qsizetype(z.total_out));
    deflateEnd(&z);
    return stream;
}

QByteArray CraftedZip::bytes()
{
    // The stub comes first, so every recorded offset includes its length.
    QByteArray out = stub;
    QByteArray directory;
    // Cleared on each call, so bytes() can be called again after the fields change.
    m_local.clear();
    m_central.clear();
    QList<qsizetype> offsets;
    for (const Entry &entry : std::as_const(entries)) {
        // Slack goes after the stream and is counted in the compressed size but not in the CRC,
        // which covers content alone.
        const QByteArray data =
            (entry.deflated ? deflate(entry.content, entry.deflateBlock) : entry.content) + entry.slack;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(entry.content.constData()),
                                          uInt(entry.content.size())));
        const quint16 method = entry.deflated ? 8 : 0;
        const bool described = entry.descriptor != Descriptor::None;
        auto header = [&](QByteArray &to, bool central) {
            // Only the local header of a described entry defers values; the central header always
            // carries the real CRC and sizes.
            const bool deferred = described && !central;
            append32(to, central ? 0x02014b50 : 0x04034b50);
            // Version made by: high byte 3 (Unix), low byte 20 (2.0); the local header has no such
            // field.
            if (central)
                append16(to, 0x0314);
            // Version needed: 2.0 for deflate, 1.0 for stored.
            append16(to, entry.deflated ? 20 : 10);
            // Bit 3 announces the data descriptor.
            append16(to, described ? 8 : 0); // flags
            append16(to, method);
            // The directory always says 0x6000 while the local header uses localTime, so a test
            // can make the two disagree.
            append16(to, central ? 0x6000 : entry.localTime);
            append16(to, (45 << 9) | (6 << 5) | 1); // 2025-06-01
            // For example a described entry with localCrc false has 0 here in the local header but
            // the real CRC in the directory and the descriptor.
            append32(to, deferred && !entry.localCrc ? 0 : crc);
            append32(to, deferred && !entry.localCompressedSize ? 0 : quint32(data.size()));
            append32(to, deferred && !entry.localSize ? 0 : quint32(entry.content.size()));
            append16(to, quint16(entry.name.size()));
            append16(to, quint16(central ? entry.centralExtra.size() : entry.localExtra.size()));
        };
        // Recorded before the header is written, so it points at the signature.
        m_local << out.size();
        offsets << out.size();
        header(out, false);
        out += entry.name;
        out += entry.localExtra;
        out += data;
        // The descriptor repeats the CRC and both sizes after the data; Signed puts the optional
        // signature before them.
        if (described) {
            if (entry.descriptor == Descriptor::Signed)
                append32(out, 0x08074b50);
            append32(out, crc);
            append32(out, quint32(data.size()));
            append32(out, quint32(entry.content.size()));
        }
        // Offsets within the directory for now; they are shifted once the directory's place is
        // known.
        m_central << directory.size();
        header(directory, true);
        append16(directory, quint16(entry.comment.size()));
        // Disk number where the entry starts, from entry.disk.
        append16(directory, entry.disk);
        append16(directory, 0);          // internal attributes
        // External attributes: the Unix mode 0100644 in the high 16 bits.
        append32(directory, 0100644u << 16);
        append32(directory, quint32(offsets.last()));
        directory += entry.name;
        directory += entry.centralExtra;
        directory += entry.comment;
    }
    // Example: a 60-byte entry section puts the directory at 60, so central offset 0 becomes 60.
    const qsizetype directoryOffset = out.size();
    for (qsizetype &at : m_central)
        at += directoryOffset;
    out += directory;
    // The end record starts here.
    m_end = out.size();
    append32(out, 0x06054b50);
    // This disk and the directory's disk are both 0.
    append16(out, 0);
    append16(out, 0);
    // The counts are cut to 16 bits.
    append16(out, quint16(entries.size()));
    append16(out, quint16(entries.size()));
    append32(out, quint32(directory.size()));
    append32(out, quint32(directoryOffset));
    // A commentLength of 0 or more lets the record claim a length other than the comment's; -1
    // uses the real one.
    append16(out, quint16(commentLength < 0 ? comment.size() : commentLength));
    out += comment;
    // Trailing bytes follow the comment and are counted nowhere in the record.
    out += trailing;
    return out;
}

} // namespace corvane
