// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Damaged, hostile and sound-but-unusual archives, each through zip.exe (as
// the package it is to update) and through the archive check (as if an
// archiver had left it). What is found wrong is compared by its code.
#include "CraftedZip.h"
#include "TestFiles.h"
#include "packaging/ArchiveCheck.h"
#include "platform/ZipInspection.h"
#include "zip_failure.h"
#include "zip_old_archive.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace corvane;

namespace {

// These three contents are what the carried entries are compared against, byte for byte, after
// zip.exe updates a package.
const QByteArray bsp = noisyText(40000);
const QByteArray arena = "{ map \"q3dm99\" }\n";
const QByteArray shot(3000, '\xd8');

// Entry 0 is the stored levelshot, entry 1 the deflated map and entry 2 the deflated arena. Rows
// below patch these by index, so reordering the adds would move every patch onto a different
// entry.
CraftedZip healthy()
{
    CraftedZip zip;
    zip.add("levelshots/q3dm99.jpg", shot).add("maps/q3dm99.bsp", bsp, true).add("scripts/q3dm99.arena", arena, true);
    return zip;
}

// Inserts a 76-byte zip64 end record and its locator just before the classic end record. The
// locator's offset field and the directory offset inside the record are both set to end, which
// after insertion is the record's own position. Both entry counts get the given number, so 0
// disagrees with the classic directory's three headers while 3 matches them.
QByteArray withZip64EndRecord(quint64 entries)
{
    CraftedZip zip = healthy();
    QByteArray bytes = zip.bytes();
    const qsizetype end = zip.endRecord();
    QByteArray record(56 + 20, '\0');
    put32(record, 0, 0x06064b50);
    put32(record, 4, 44); // what follows the size field
    put16(record, 12, 45);
    put16(record, 14, 45);
    put32(record, 24, quint32(entries));
    put32(record, 32, quint32(entries));
    put32(record, 48, quint32(end)); // an empty directory, right before this record
    put32(record, 56, 0x07064b50);
    put32(record, 64, quint32(end));
    put32(record, 72, 1);
    bytes.insert(end, record);
    return bytes;
}

using zip::Problem;

// One archive and what zip.exe and the check should each say of it. Rows with zipExit 0 go on to
// compare the updated package, so a row may use 0 only when its archive can be carried whole.
struct Damage {
    const char *row;
    std::function<QByteArray()> make;
    int zipExit;          // what zip.exe ends with when asked to add a file to it
    Problem zipFinds;     // what it finds wrong with the archive
    ZipFault checkFinds;  // what the check finds wrong with it, first
    // Only the healthy row overrides this. The bzip2 row has no fault in its report yet is still
    // refused, so a refusal can come from archiveProblem's own rules and not only from a ZipFault.
    bool checkRefuses = true;
};

// The function-local static builds the table once, so the index stored in each data row finds the
// same entry when the test body runs.
const QList<Damage> &damages()
{
    static const QList<Damage> table{
        {"healthy", [] { return healthy().bytes(); }, 0, Problem::none, ZipFault::None, false},
        {"extra block longer than its field",
         [] {
             CraftedZip zip = healthy();
             zip.entries[1].centralExtra = QByteArray("\x55\x54\xfc\xff" "abcd", 8);
             return zip.bytes();
         },
         3, Problem::extraDamaged, ZipFault::ExtraDamaged},
        {"zip64 end record counting no entries", [] { return withZip64EndRecord(0); }, 3,
         Problem::zip64Disagrees, ZipFault::BytesBeforeEntries},
        {"end record counting one entry fewer",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // Both entry counts in the end record drop from three to two while the directory
             // still holds three headers, so the directory runs longer than declared.
             put16(bytes, zip.endRecord() + 8, 2);
             put16(bytes, zip.endRecord() + 10, 2);
             return bytes;
         },
         3, Problem::directoryLonger, ZipFault::DirectoryLonger},
        {"two archives joined", [] { return healthy().bytes() + healthy().bytes(); }, 3,
         Problem::bytesBeforeEntries, ZipFault::BytesBeforeEntries},
        {"deflated entry declared empty",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // Local +14 and central +16 hold the CRC, and 8 bytes on from each lies the
             // uncompressed size. Only these two are zeroed while the compressed size is kept, so
             // the deflate stream unpacks to more than its declared zero.
             for (const qsizetype header : {zip.localHeader(1) + 14, zip.centralHeader(1) + 16}) {
                 put32(bytes, header, 0);     // CRC
                 put32(bytes, header + 8, 0); // size
             }
             return bytes;
         },
         3, Problem::unpacksLarger, ZipFault::UnpacksLarger},
        {"flipped bit ends the deflate stream early",
         [] {
             CraftedZip zip;
             zip.add("maps/q3dm99.bsp", bsp, true);
             // With a block size set, the map's first deflate block is not the final one, so
             // marking it final stops the stream while compressed bytes remain. zip.exe then sees
             // fewer bytes than declared, and the check sees data after the stream.
             zip.entries[0].deflateBlock = 8000;
             QByteArray bytes = zip.bytes();
             // The data offset assumes no local extra: 30 fixed header bytes plus the name.
             const qsizetype data = zip.localHeader(0) + 30 + zip.entries[0].name.size();
             bytes[data] = char(bytes[data] | 1); // the first block becomes the last
             return bytes;
         },
         3, Problem::unpacksSmaller, ZipFault::DataAfterStream},
        {"stored entry with a bad CRC",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // 30 fixed bytes plus the 21-byte levelshot name put this 100 bytes into the stored
             // image data, turning one 0xd8 byte into 'X' while the recorded CRC stays that of the
             // original.
             bytes[zip.localHeader(0) + 30 + 21 + 100] = 'X';
             return bytes;
         },
         3, Problem::crcFails, ZipFault::CrcFails},
        {"NUL in a name",
         [] {
             CraftedZip zip = healthy();
             // The explicit length of 20 keeps the NUL and the ".txt" after it: 15 name bytes, the
             // NUL and 4 more. A reader stopping at the NUL would see the map entry's name a
             // second time.
             zip.add(QByteArray("maps/q3dm99.bsp\0.txt", 20), "hidden");
             return zip.bytes();
         },
         3, Problem::nulInName, ZipFault::NulInName},
        {"local header for another name",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // The first name byte of entry 2 changes from 's' to 'S', so the local name differs
             // from the central one only in case.
             bytes[zip.localHeader(2) + 30] = 'S';
             return bytes;
         },
         3, Problem::localNameDiffers, ZipFault::LocalNameDiffers},
        {"entries overlapping",
         [] {
             CraftedZip zip;
             zip.add("maps/q3dm99.bsp", bsp, true).add("maps/q3dm99.bsp", bsp, true);
             QByteArray bytes = zip.bytes();
             // Central +42 is the local header offset. Pointing entry 1 at offset 0 makes it share
             // entry 0's local header, and since both carry the same name, the overlap is what
             // gets found rather than a name mismatch.
             put32(bytes, zip.centralHeader(1) + 42, 0);
             return bytes;
         },
         3, Problem::headersOverlap, ZipFault::EntriesOverlap},
        {"comment holding an end record",
         [] {
             CraftedZip zip = healthy();
             // The signature plus 18 zero bytes makes 22 bytes, the size of an end record, so a
             // scan of the comment finds what looks like a second one.
             zip.comment = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
             return zip.bytes();
         },
         3, Problem::secondEndRecord, ZipFault::SecondEndRecord},
        {"entry asking for a newer zip reader",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // The version needed to extract is raised in both headers. zip.exe still carries this
             // entry, and the check of the updated package must pass, so that version is not kept
             // in the carried headers.
             put16(bytes, zip.localHeader(0) + 4, 45);
             put16(bytes, zip.centralHeader(0) + 6, 45);
             return bytes;
         },
         0, Problem::none, ZipFault::NewerReader},
        {"bzip2 entry",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // Only the method number changes in both headers; the data stays the deflated arena.
             put16(bytes, zip.localHeader(2) + 8, 12);
             put16(bytes, zip.centralHeader(2) + 10, 12);
             return bytes;
         },
         3, Problem::unreadableMethod, ZipFault::None},
        {"end record out of the game's reach",
         [] {
             CraftedZip zip = healthy();
             // A 65514-byte comment plus the 22-byte end record puts the record's start 65536
             // bytes before the end of the file.
             zip.comment = QByteArray(65514, 'c');
             return zip.bytes();
         },
         3, Problem::endOutOfGameReach, ZipFault::NoEndForGame},
        {"zip64 locator naming a second disk",
         [] {
             QByteArray bytes = withZip64EndRecord(3);
             // The disk number in the locator sits 4 bytes after its signature, which is searched
             // from the back so the one inserted by withZip64EndRecord is hit.
             put32(bytes, bytes.lastIndexOf(QByteArray("PK\x06\x07", 4)) + 4, 1);
             return bytes;
         },
         3, Problem::spansDisks, ZipFault::BytesBeforeEntries},
        {"end record missing its zip64 end record",
         [] {
             CraftedZip zip = healthy();
             QByteArray bytes = zip.bytes();
             // The directory offset is set to all ones, which tells a reader to take it from a
             // zip64 end record, but none is present.
             put32(bytes, zip.endRecord() + 16, 0xFFFFFFFF);
             return bytes;
         },
         3, Problem::zip64EndMissing, ZipFault::DirectoryMisplaced},
    };
    return table;
}

// Packages the game reads whole, laid out as the tools mappers use lay them
// out, or with a field the game does not rely on changed.
struct Sound {
    const char *row;
    std::function<CraftedZip()> make;
    // Only the slack row sets this false, and for it the check is run on the updated package
    // alone.
    bool wholeForReaders = true; // unzip and 7-Zip read it without a warning
};

// Sets, on each of the three healthy entries, the descriptor kind and whether the local header
// keeps its CRC, compressed size and size.
CraftedZip described(CraftedZip::Descriptor descriptor, bool crc, bool compressedSize, bool size)
{
    CraftedZip zip = healthy();
    for (CraftedZip::Entry &entry : zip.entries) {
        entry.descriptor = descriptor;
        entry.localCrc = crc;
        entry.localCompressedSize = compressedSize;
        entry.localSize = size;
    }
    return zip;
}

const QList<Sound> &sounds()
{
    using D = CraftedZip::Descriptor;
    static const QList<Sound> table{
        {"descriptors with signature, local sizes kept (Explorer)",
         [] { return described(D::Signed, false, true, true); }},
        {"descriptors without signature, local fields 0 (Info-ZIP streamed)",
         [] { return described(D::Unsigned, false, false, false); }},
        {"descriptors, local size kept, extra fields, a resource fork (macOS)",
         [] {
             CraftedZip zip = described(D::Signed, false, false, true);
             // described has already run, so its descriptor settings reach only the first three
             // entries, while the extra-field loop below also reaches this fork entry.
             zip.add("__MACOSX/levelshots/._q3dm99.jpg", QByteArray(4096, 'r'), true);
             for (CraftedZip::Entry &entry : zip.entries) {
                 entry.localExtra = QByteArray("\x55\x54\x09\x00\x03\x01\x02\x03\x04\x05\x06\x07\x08", 13);
                 entry.centralExtra = QByteArray("\x55\x54\x05\x00\x03\x01\x02\x03\x04", 9);
             }
             return zip;
         }},
        {"comment length short of the comment, bytes after the end",
         [] {
             CraftedZip zip = healthy();
             zip.comment = "made by hand";
             zip.commentLength = 4;
             zip.trailing = QByteArray("\0\0 signed by a tool", 20);
             return zip;
         }},
        {"comment length past the end of the file",
         [] {
             CraftedZip zip = healthy();
             zip.comment = "cut";
             // A 3-byte comment declared as 40 bytes claims 37 bytes that the file does not have.
             zip.commentLength = 40;
             return zip;
         }},
        {"self-extractor stub, offsets counting it",
         [] {
             CraftedZip zip = healthy();
             // Five thousand and two stub bytes come before the first entry, and the row name has
             // the offsets counting them.
             zip.stub = "MZ" + QByteArray(5000, '\x90');
             return zip;
         }},
        {"times, disk numbers and stray extra bytes the game ignores",
         [] {
             CraftedZip zip = healthy();
             zip.entries[0].localTime = 0x6021;
             zip.entries[1].disk = 1;
             zip.entries[2].disk = 0xFFFF;
             zip.entries[1].centralExtra = QByteArray("\x55\x54\x05\x00\x03\x01\x02\x03\x04\xab\xcd", 11);
             zip.entries[2].localExtra = QByteArray("\xab\xcd\xef", 3);
             return zip;
         }},
        {"entry comments holding an end-record signature and binary bytes",
         [] {
             CraftedZip zip = healthy();
             zip.entries[0].comment = QByteArray("PK\x05\x06\xff\x00\x01", 7);
             zip.entries[2].comment = QByteArray("\x00\x7f\x80\xff", 4);
             zip.comment = "an archive comment";
             return zip;
         }},
        {"two entries of one name",
         [] {
             CraftedZip zip = healthy();
             // The duplicate comes after the original map, so unzip -p prints the full map
             // followed by "an older map".
             zip.add("maps/q3dm99.bsp", "an older map", true);
             return zip;
         }},
        {"compressed size beyond its deflate stream",
         [] {
             CraftedZip zip = healthy();
             // The slack bytes sit inside the compressed size but after the end of the deflate
             // stream.
             zip.entries[1].slack = "JUNK!";
             return zip;
         },
         false},
        {"an entry ending in 1 MiB of zeros, one unpacking to 64 times the check's buffer",
         [] {
             CraftedZip zip = healthy();
             zip.add("levelshots/black.tga", noisyText(20000) + QByteArray(1 << 20, '\0'), true);
             zip.add("maps/empty.bsp", QByteArray(16 << 20, '\0'), true);
             return zip;
         }},
    };
    return table;
}

// An empty string means archiveProblem found nothing to report. The stamp and both empty arguments
// are fixed, so only the archive's contents decide the result.
QString checkFinding(const QString &path)
{
    const ZipReport report = inspectZipFile(path, ZipDepth::Whole);
    return archiveProblem(path, std::nullopt, FileStamp{1, 1, 1}, report, {}, {}).value_or(QString());
}

// The archive-wide fault wins, then the first faulty entry in directory order, so a row's
// checkFinds names the first fault only.
ZipFault firstFault(const ZipReport &report)
{
    if (report.fault != ZipFault::None)
        return report.fault;
    for (const ZipEntryReport &entry : report.entries)
        if (entry.fault != ZipFault::None)
            return entry.fault;
    return ZipFault::None;
}

// What zip.exe finds reading the archive and carrying every entry of it.
Problem carryingFinds(const QByteArray &bytes)
{
    // The first Failure thrown, whether while opening or by any entry, ends the walk. The copy
    // sink discards its bytes, so only the checks made while reading count.
    try {
        zip::OldArchive old;
        old.open(std::make_unique<zip::MemoryBytes>(bytes.constData(), std::size_t(bytes.size())), "q3dm99.pk3");
        for (std::size_t i = 0; i < old.entries().size(); ++i) {
            old.checkCarriable(i);
            old.copyData(i, old.checkData(i), [](const unsigned char *, std::size_t) {});
        }
    } catch (const zip::Failure &failure) {
        return failure.problem;
    }
    return Problem::none;
}

// Standard output and error are returned joined in that order. A crash reports -1, and an empty
// folder leaves the working directory as the current one.
QByteArray run(const QString &program, const QStringList &arguments, int *code = nullptr,
               const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

} // namespace

class DamagedArchivesTest : public QObject {
    Q_OBJECT

private slots:
    void zipExeAndCheck_data();
    void zipExeAndCheck();
    void soundPackagesAreCarried_data();
    void soundPackagesAreCarried();
    void zip64FromInfoZipIsCarriedPlain();
};

void DamagedArchivesTest::zipExeAndCheck_data()
{
    QTest::addColumn<int>("index");
    // Each row stores only a table index and takes the damage's label as its row name.
    for (int i = 0; i < damages().size(); ++i)
        QTest::newRow(damages()[i].row) << i;
}

void DamagedArchivesTest::zipExeAndCheck()
{
    QFETCH(int, index);
    const Damage &damage = damages()[index];
    QTemporaryDir dir;
    // The package sits in its own folder so the entry listing below shows whether zip.exe left any
    // temporary or backup file next to it.
    const QString archive = dir.filePath("out/q3dm99.pk3");
    const QByteArray bytes = damage.make();
    write(archive, bytes);
    // new.txt is staged in another folder and zip.exe runs there, so it is added under its bare
    // name.
    write(dir.filePath("stage/new.txt"), "added now\n");

    // As the finished package of an archiver run.
    QCOMPARE(firstFault(inspectZipFile(archive, ZipDepth::Whole)), damage.checkFinds);
    QCOMPARE(checkFinding(archive).isEmpty(), !damage.checkRefuses);

    // As the package zip.exe is to update.
    QCOMPARE(carryingFinds(bytes), damage.zipFinds);
    int code = -1;
    const QString errors = QString::fromUtf8(
        run(CORVANE_BINARY_DIR "/zip.exe", {"-q", archive, "new.txt"}, &code, dir.filePath("stage")));
    QVERIFY2(code == damage.zipExit, qPrintable(errors));
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"q3dm99.pk3"});
    // A refused update must leave the package byte for byte as it was.
    if (damage.zipExit != 0) {
        QCOMPARE(readAll(archive), bytes);
        return;
    }
    // Every old entry carried, byte for byte, and the new one added.
    QCOMPARE(QString::fromUtf8(run("unzip", {"-Z1", archive})).split('\n', Qt::SkipEmptyParts),
             QStringList({"levelshots/q3dm99.jpg", "maps/q3dm99.bsp", "scripts/q3dm99.arena", "new.txt"}));
    const QList<QPair<QString, QByteArray>> contents{
        {"levelshots/q3dm99.jpg", shot}, {"maps/q3dm99.bsp", bsp}, {"scripts/q3dm99.arena", arena},
        {"new.txt", "added now\n"}};
    for (const auto &[name, content] : contents)
        QCOMPARE(run("unzip", {"-p", archive, name}), content);
    // The updated package must also pass the check, even where the original was refused, as in the
    // newer-reader row.
    QCOMPARE(checkFinding(archive), QString());
}

void DamagedArchivesTest::soundPackagesAreCarried_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < sounds().size(); ++i)
        QTest::newRow(sounds()[i].row) << i;
}

// Each one read by the check as the game reads it, and updated by zip.exe
// with every entry carried byte for byte into a package every reader reads.
void DamagedArchivesTest::soundPackagesAreCarried()
{
    QFETCH(int, index);
    const Sound &sound = sounds()[index];
    CraftedZip zip = sound.make();
    QTemporaryDir dir;
    const QString archive = dir.filePath("q3dm99.pk3");
    write(archive, zip.bytes());
    write(dir.filePath("stage/new.txt"), "added now\n");
    // The slack row is checked only after the update, since its original is not read whole by
    // every reader.
    if (sound.wholeForReaders)
        QCOMPARE(checkFinding(archive), QString());

    int code = -1;
    const QByteArray said = run(CORVANE_BINARY_DIR "/zip.exe", {"-q", archive, "new.txt"}, &code, dir.filePath("stage"));
    QVERIFY2(code == 0, said.constData());
    QStringList names;
    QMap<QString, QByteArray> contents{{"new.txt", "added now\n"}};
    // Names follow the entries' order, duplicates included, so a dropped or reordered duplicate
    // fails the listing comparison.
    for (const CraftedZip::Entry &entry : std::as_const(zip.entries)) {
        names << QString::fromUtf8(entry.name);
        contents[names.last()] += entry.content; // unzip -p gives each entry of a name
    }
    names << "new.txt";
    QCOMPARE(QString::fromUtf8(run("unzip", {"-Z1", archive})).split('\n', Qt::SkipEmptyParts), names);
    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        QCOMPARE(run("unzip", {"-p", archive, it.key()}), it.value());
    // unzip -t must test every entry without an error.
    run("unzip", {"-tq", archive}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(checkFinding(archive), QString());
}

// A zip64 archive whose entries fit plain zip: its entries are carried
// without their zip64 blocks, and the package is one the game reads.
void DamagedArchivesTest::zip64FromInfoZipIsCarriedPlain()
{
    QTemporaryDir dir;
    write(dir.filePath("stage/maps/q3dm99.bsp"), bsp);
    write(dir.filePath("stage/new.txt"), "added now\n");
    const QString archive = dir.filePath("q3dm99.pk3");
    QProcess zip;
    zip.setWorkingDirectory(dir.filePath("stage"));
    // Info-ZIP's -fz forces zip64 records on an archive small enough to need none.
    zip.start("zip", {"-q", "-fz", archive, "maps/q3dm99.bsp"});
    QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
    QVERIFY(checkFinding(archive).contains("needs zip64"));

    // The same process object is reused, so the working folder is still stage and new.txt is found
    // there.
    zip.start(QStringLiteral(CORVANE_BINARY_DIR "/zip.exe"), {"-q", archive, "new.txt"});
    QVERIFY(zip.waitForFinished());
    QCOMPARE(zip.exitCode(), 0);
    // The check now passing shows that the zip64 records are gone from the carried package.
    QCOMPARE(checkFinding(archive), QString());
    QProcess unzip;
    unzip.start("unzip", {"-p", archive, "maps/q3dm99.bsp"});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.readAllStandardOutput(), bsp);
}

// Unlike the string tests, this main creates an application object before running the slots.
QTEST_MAIN(DamagedArchivesTest)
#include "tst_damaged_archives.moc"
