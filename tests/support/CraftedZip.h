// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

namespace corvane {

// A zip archive laid out byte by byte, so that a test can damage exactly
// the field it means to: entries one after another, the directory, the end
// record. Offsets of every record are kept for the damage.
class CraftedZip {
public:
    enum class Descriptor { None, Signed, Unsigned };
    struct Entry {
        QByteArray name;
        QByteArray content;
        bool deflated = false;
        QByteArray centralExtra;
        int deflateBlock = 1 << 30; // bytes of content in each deflate block
        // A data descriptor after the data, and which of the CRC and the
        // two sizes the local header still holds (the others are 0).
        Descriptor descriptor = Descriptor::None;
        bool localCrc = false, localCompressedSize = false, localSize = false;
        QByteArray localExtra;
        QByteArray comment;
        quint16 disk = 0;
        quint16 localTime = 0x6000; // 12:00 in the directory
        QByteArray slack;           // counted in the compressed size, after the stream
    };

    CraftedZip &add(const QByteArray &name, const QByteArray &content, bool deflated = false);
    QList<Entry> entries;
    QByteArray comment;
    QByteArray stub;           // before the first entry; the offsets count it
    QByteArray trailing;       // after the comment
    int commentLength = -1;    // what the end record says, when not the comment's length

    // Lays the archive out and remembers where each record lies.
    QByteArray bytes();
    qsizetype localHeader(int i) const { return m_local.at(i); }
    qsizetype centralHeader(int i) const { return m_central.at(i); }
    qsizetype endRecord() const { return m_end; }
    // A raw deflate stream of data, in blocks of blockSize bytes.
    static QByteArray deflate(const QByteArray &data, int blockSize = 1 << 30);

private:
    QList<qsizetype> m_local;
    QList<qsizetype> m_central;
    qsizetype m_end = 0;
};

// Little-endian writes into a laid-out archive.
void put16(QByteArray &bytes, qsizetype at, quint16 value);
void put32(QByteArray &bytes, qsizetype at, quint32 value);

} // namespace corvane
