// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ZipInspection.h"

#include "platform/LibzipDevice.h"
#include "platform/ZipRecords.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace corvane {

namespace {

// Zip 2.0 reads stored and deflated entries; an entry that asks for more
// is skipped by other unzip tools.
constexpr quint16 readableVersion = 20;
constexpr qint64 chunkBytes = 256 * 1024;

// Exactly `size` bytes at `offset`, or nothing.
std::optional<QByteArray> readAt(QIODevice &device, qint64 offset, qint64 size)
{
    const qint64 total = device.size();
    if (offset < 0 || size < 0 || offset > total || total - offset < size || !device.seek(offset))
        return std::nullopt;
    QByteArray data = device.read(size);
    if (data.size() != size)
        return std::nullopt;
    return data;
}

// A directory entry's fields as stored, and where its data begins.
struct Stored {
    ZipCentralHeader header;
    QByteArray name;
    qint64 dataOffset = -1; // once its local header has been read
};

QString quoted(const QByteArray &name)
{
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

// With a data descriptor the local header may leave each of the CRC and
// sizes 0; without, it must hold them as the directory does.
bool sameOrDeferred(quint32 local, quint32 central, bool deferred)
{
    return local == central || (deferred && local == 0);
}

class Inspection {
public:
    Inspection(QIODevice &device, ZipReport &report)
        : m_device(device)
        , m_report(report)
    {
    }

    void run(ZipDepth depth)
    {
        if (!readEnd() || !readDirectory() || depth == ZipDepth::Listing)
            return;
        if (m_report.fault != ZipFault::None || m_report.zip64)
            return;
        readLocalHeaders();
        if (!checkLayout())
            return;
        for (qsizetype i = 0; i < m_stored.size(); ++i) {
            ZipEntryReport &entry = m_report.entries[i];
            if (entry.fault == ZipFault::None && (entry.method == 0 || entry.method == 8))
                checkData(m_stored[i], entry);
        }
        if (std::all_of(m_report.entries.cbegin(), m_report.entries.cend(),
                        [](const ZipEntryReport &e) { return e.fault == ZipFault::None; }))
            secondOpinion();
    }

private:
    void fail(ZipFault fault, const QString &first = {}, const QString &second = {})
    {
        if (m_report.fault != ZipFault::None)
            return;
        m_report.fault = fault;
        m_report.problem = zipFaultText(fault, first, second);
    }

    static void failEntry(ZipEntryReport &entry, ZipFault fault, const QString &first = {},
                          const QString &second = {})
    {
        entry.fault = fault;
        entry.problem = zipFaultText(fault, first, second);
    }

    // The end record, found where the game finds it: the last signature in
    // the last 64 KiB. What follows its comment belongs to no entry, and
    // the game reads past it.
    bool readEnd()
    {
        const qint64 size = m_device.size();
        if (size < ZipEndRecord::size) {
            fail(ZipFault::TooShort);
            return false;
        }
        const qint64 windowStart = std::max<qint64>(0, size - zipGameEndWindow);
        const std::optional<QByteArray> window = readAt(m_device, windowStart, size - windowStart);
        if (!window) {
            fail(ZipFault::EndUnreadable);
            return false;
        }
        QByteArray signature(4, '\0');
        qToLittleEndian(zipsig::end, signature.data());
        const qint64 found = window->lastIndexOf(signature);
        ZipEndRecord end;
        ZipCursor cursor(*window, found);
        if (found < 0 || !end.read(cursor)) {
            fail(ZipFault::NoEndForGame);
            return false;
        }
        m_endOffset = windowStart + found;
        // One further back whose comment reaches exactly to the end is the
        // real one: the game would read the one in its comment instead.
        for (qint64 at = window->lastIndexOf(signature, found - 1); at >= 0 && found > 0;
             at = at > 0 ? window->lastIndexOf(signature, at - 1) : -1) {
            ZipEndRecord other;
            ZipCursor look(*window, at);
            if (other.read(look) && window->size() - at - ZipEndRecord::size == other.commentLength)
                fail(ZipFault::SecondEndRecord);
        }
        m_count = end.entries;
        m_directorySize = end.directorySize;
        m_directoryOffset = end.directoryOffset;
        m_report.zip64 = end.disk == zipMarker16 || end.directoryDisk == zipMarker16 ||
            m_count == zipMarker16 || m_directorySize == zipMarker32 || m_directoryOffset == zipMarker32;
        if (m_endOffset >= 20) {
            const std::optional<QByteArray> locator = readAt(m_device, m_endOffset - 20, 4);
            m_report.zip64 = m_report.zip64 || (locator && ZipCursor(*locator).u32() == zipsig::zip64Locator);
        }
        if (end.disk != 0 || end.directoryDisk != 0)
            fail(ZipFault::SpansDisks);
        if (end.entriesHere != m_count)
            fail(ZipFault::CountsDiffer);
        return true;
    }

    // The directory as the game lists it: where the end record says, shifted
    // (as the game shifts it) by whatever lies before the archive proper.
    bool readDirectory()
    {
        const qint64 shift = m_endOffset - (qint64(m_directoryOffset) + m_directorySize);
        if (shift < 0) {
            fail(ZipFault::DirectoryMisplaced);
            return false;
        }
        if (shift > 0)
            fail(ZipFault::BytesBeforeEntries, QString::number(shift));
        m_directoryStart = m_directoryOffset + shift;
        const std::optional<QByteArray> directory = readAt(m_device, m_directoryStart, m_directorySize);
        if (!directory) {
            fail(ZipFault::DirectoryUnreadable);
            return false;
        }
        ZipCursor cursor(*directory);
        for (int i = 0; i < m_count; ++i) {
            Stored stored;
            if (!stored.header.read(cursor)) {
                fail(ZipFault::DirectoryCut, QString::number(m_count));
                return true;
            }
            const ZipCentralHeader &header = stored.header;
            stored.name = cursor.take(header.nameLength);
            const QByteArray extra = cursor.take(header.extraLength);
            cursor.skip(header.commentLength);
            if (!cursor.whole()) {
                fail(ZipFault::DirectoryEntryCut, QString::number(i + 1));
                return true;
            }
            ZipEntryReport entry;
            // The game takes a name as a C string.
            const qsizetype nul = stored.name.indexOf('\0');
            entry.name = QString::fromUtf8(nul < 0 ? stored.name : stored.name.left(nul));
            entry.method = header.method;
            // The disk number is left alone: one file is one disk to the game.
            bool zip64 = header.compressedSize == zipMarker32 || header.size32 == zipMarker32 ||
                header.localOffset == zipMarker32;
            if (!zipExtraIsWhole(extra, zip64))
                failEntry(entry, ZipFault::ExtraDamaged);
            else if (nul >= 0)
                failEntry(entry, ZipFault::NulInName);
            else if (header.flags & zipFlagEncrypted)
                failEntry(entry, ZipFault::Encrypted);
            else if (header.versionNeeded > readableVersion)
                failEntry(entry, ZipFault::NewerReader,
                          QStringLiteral("%1.%2").arg(header.versionNeeded / 10).arg(header.versionNeeded % 10));
            m_report.zip64 = m_report.zip64 || zip64;
            m_report.entries << entry;
            m_stored.push_back(stored);
        }
        if (cursor.left() != 0)
            fail(ZipFault::DirectoryLonger, QString::number(m_count));
        return true;
    }

    // Each local header says what the game compares with the directory:
    // the name, the method, and the CRC and sizes unless a data descriptor
    // carries them.
    void readLocalHeaders()
    {
        for (qsizetype i = 0; i < m_stored.size(); ++i) {
            Stored &stored = m_stored[i];
            ZipEntryReport &entry = m_report.entries[i];
            if (entry.fault != ZipFault::None)
                continue;
            const ZipCentralHeader &central = stored.header;
            const std::optional<QByteArray> bytes = readAt(m_device, central.localOffset, ZipLocalHeader::size);
            ZipLocalHeader local;
            const QByteArray header = bytes.value_or(QByteArray());
            ZipCursor cursor(header);
            if (!local.read(cursor)) {
                failEntry(entry, ZipFault::NoLocalHeader);
                continue;
            }
            const qint64 nameAt = qint64(central.localOffset) + ZipLocalHeader::size;
            const std::optional<QByteArray> name = readAt(m_device, nameAt, local.nameLength);
            const std::optional<QByteArray> extra = readAt(m_device, nameAt + local.nameLength, local.extraLength);
            const bool deferred = local.flags & zipFlagDescriptor;
            bool zip64 = false;
            if (!name || *name != stored.name)
                failEntry(entry, ZipFault::LocalNameDiffers);
            else if (local.method != central.method)
                failEntry(entry, ZipFault::LocalMethodDiffers);
            else if (!extra || !zipExtraIsWhole(*extra, zip64))
                failEntry(entry, ZipFault::ExtraDamaged);
            else if (zip64)
                m_report.zip64 = true;
            else if (!sameOrDeferred(local.crc, central.crc, deferred) ||
                     !sameOrDeferred(local.compressedSize, central.compressedSize, deferred) ||
                     !sameOrDeferred(local.size32, central.size32, deferred))
                failEntry(entry, ZipFault::LocalSizesDiffer);
            else
                stored.dataOffset = nameAt + local.nameLength + local.extraLength;
        }
    }

    // No entry's data reaches into the next entry or the directory. Bytes
    // between them (data descriptors) or before the first belong to none,
    // and the game passes them by.
    bool checkLayout()
    {
        std::vector<const Stored *> order;
        for (const Stored &stored : std::as_const(m_stored)) {
            if (stored.dataOffset < 0)
                return false; // a local header is wrong, which says enough
            order.push_back(&stored);
        }
        std::sort(order.begin(), order.end(), [](const Stored *a, const Stored *b) {
            return a->header.localOffset < b->header.localOffset;
        });
        qint64 reached = 0;
        QByteArray previous;
        for (const Stored *stored : order) {
            if (stored->header.localOffset < reached) {
                fail(ZipFault::EntriesOverlap, quoted(previous), quoted(stored->name));
                return false;
            }
            reached = stored->dataOffset + stored->header.compressedSize;
            previous = stored->name;
        }
        if (reached > m_directoryStart) {
            fail(ZipFault::RunsIntoDirectory, quoted(previous));
            return false;
        }
        return true;
    }

    // Unpacks the data whole: it must end with its deflate stream, at exactly
    // its declared size, with its declared CRC, however much it unpacks to.
    void checkData(const Stored &stored, ZipEntryReport &entry)
    {
        const ZipCentralHeader &header = stored.header;
        if (!m_device.seek(stored.dataOffset))
            return failEntry(entry, ZipFault::DataUnreadable);
        const bool deflated = header.method == 8;
        if (!deflated && header.compressedSize != header.size32)
            return failEntry(entry, ZipFault::StoredSizesDiffer);
        z_stream z{};
        if (deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return failEntry(entry, ZipFault::NoMemory);
        std::vector<unsigned char> out(chunkBytes);
        QByteArray in;
        qint64 left = header.compressedSize;
        quint64 produced = 0;
        uLong crc = crc32(0, nullptr, 0);
        ZipFault fault = ZipFault::None;
        bool ended = !deflated && left == 0;
        while (!ended && fault == ZipFault::None) {
            if (z.avail_in == 0 && left > 0) {
                in = m_device.read(std::min(left, chunkBytes));
                if (in.isEmpty()) {
                    fault = ZipFault::DataUnreadable;
                    break;
                }
                left -= in.size();
                z.next_in = reinterpret_cast<Bytef *>(in.data());
                z.avail_in = uInt(in.size());
            }
            std::size_t got = 0;
            if (!deflated) {
                crc = crc32(crc, z.next_in, z.avail_in);
                got = z.avail_in;
                z.avail_in = 0;
                ended = left == 0;
            } else {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                const int status = inflate(&z, Z_NO_FLUSH);
                got = out.size() - z.avail_out;
                crc = crc32(crc, out.data(), uInt(got));
                ended = status == Z_STREAM_END;
                // Output still pending is unpacked first; only with no input
                // left and nothing more to give is the stream cut short.
                if (status == Z_BUF_ERROR && z.avail_in == 0 && left == 0)
                    fault = ZipFault::StreamCutShort;
                else if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                    fault = ZipFault::StreamDamaged;
            }
            produced += got;
            if (fault == ZipFault::None && produced > header.size32)
                fault = ZipFault::UnpacksLarger;
        }
        const bool trailing = z.avail_in != 0 || left != 0;
        if (deflated)
            inflateEnd(&z);
        if (fault == ZipFault::UnpacksLarger)
            failEntry(entry, fault, QString::number(header.size32));
        else if (fault != ZipFault::None)
            failEntry(entry, fault);
        else if (trailing)
            failEntry(entry, ZipFault::DataAfterStream);
        else if (produced != header.size32)
            failEntry(entry, ZipFault::UnpacksOtherSize, QString::number(produced), QString::number(header.size32));
        else if (crc != header.crc)
            failEntry(entry, ZipFault::CrcFails);
    }

    // libzip, fuzzed upstream and written by others, must read the entries
    // alike where it reads the archive at all. Its consistency check is
    // left out: it also judges times and comments, which the game ignores.
    void secondOpinion()
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_t *archive = openWithLibzip(m_device, error);
        if (archive && zip_get_num_entries(archive, 0) != m_stored.size()) {
            fail(ZipFault::LibzipCountsDiffer);
        } else if (archive) {
            for (qsizetype i = 0; i < m_stored.size(); ++i) {
                const ZipCentralHeader &header = m_stored[i].header;
                zip_stat_t stat;
                if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || stat.size != header.size32 ||
                    stat.comp_size != header.compressedSize || stat.crc != header.crc ||
                    stat.comp_method != header.method) {
                    fail(ZipFault::LibzipDisagrees, quoted(m_stored[i].name));
                    break;
                }
            }
        }
        if (archive)
            zip_discard(archive);
        zip_error_fini(&error);
    }

    QIODevice &m_device;
    ZipReport &m_report;
    QList<Stored> m_stored;
    qint64 m_endOffset = 0;
    int m_count = 0;
    quint32 m_directorySize = 0;
    quint32 m_directoryOffset = 0;
    qint64 m_directoryStart = 0;
};

} // namespace

ZipReport inspectZipDevice(QIODevice &device, ZipDepth depth)
{
    ZipReport report;
    Inspection(device, report).run(depth);
    return report;
}

// Read through QFile, which takes any name and any path length on every
// system (the C library's fopen on Windows takes neither).
ZipReport inspectZipFile(const QString &nativePath, ZipDepth depth)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ZipReport report;
        report.fault = ZipFault::CannotOpen;
        report.problem = zipFaultText(ZipFault::CannotOpen, file.errorString());
        return report;
    }
    return inspectZipDevice(file, depth);
}

QStringList ZipReport::names() const
{
    QStringList names;
    for (const ZipEntryReport &entry : entries)
        names << entry.name;
    return names;
}

} // namespace corvane
