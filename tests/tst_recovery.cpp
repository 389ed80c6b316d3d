// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The start after a crash: a journal and the files as a Create ended at
// each of its steps would leave them, then a start, and what it removes,
// puts back and leaves alone, and what it says.
#include "CraftedZip.h"
#include "FakePlatform.h"
#include "TestFiles.h"
#include "packaging/CreateJournal.h"
#include "packaging/CreateRecovery.h"

#include <QLockFile>
#include <QtTest>

#include <functional>

using namespace corvane;

namespace {

using Kind = JournalStep::Kind;

// Both packages hold the same first entry; newPackage adds a second, so the old and new contents
// differ.
const QByteArray oldPackage = CraftedZip().add("maps/q3dm98.bsp", "an earlier map", true).bytes();
const QByteArray newPackage =
    CraftedZip().add("maps/q3dm98.bsp", "an earlier map", true).add("maps/q3dm99.bsp", "IBSP", true).bytes();

// What a Create had done when it ended, laid out on the fake platform; it
// returns the journal that Create had written by then.
struct Crash {
    // The data row's name.
    const char *row;
    // Lays out the files on the fake platform and returns the journal steps.
    std::function<std::vector<JournalStep>(FakePlatform &)> make;
    QStringList kept;     // files (below the fake root) that must still be there
    QStringList gone;     // and those that must not
    QStringList said;     // what the message says, each in it; none: no message
    // Whether the journal must survive the first recovery; only the row whose archiver will not
    // end sets it.
    bool journalStays = false;
    // The expected content of out/q3dm99.pk3 when that file exists after recovery.
    QByteArray package = oldPackage; // out/q3dm99.pk3 afterwards
};

QString source(FakePlatform &p)
{
    // Makes the source once and reuses it, so every staged step in a row copies from the same
    // file.
    const QString path = p.root() + "/my maps/q3dm99.bsp";
    return QFileInfo::exists(path) ? path : p.makeFile("my maps/q3dm99.bsp", "IBSP");
}

// The staging folder step: a path, no second path, no stamp and process id 0.
JournalStep folder() { return {Kind::Folder, "C:\\maps", {}, std::nullopt, 0}; }

// The step is returned whether or not the copy was made, because a journal notes a step before it
// is taken. With copied false, whatever file already sits at the target stays.
JournalStep staged(FakePlatform &p, bool copied)
{
    const QString from = source(p);
    if (copied) {
        QString error;
        p.copyFile(from, "C:\\maps\\q3dm99.bsp", &error);
    }
    return {Kind::Staged, "C:\\maps\\q3dm99.bsp", from, std::nullopt, 0};
}

// The package at the save location, its copy set aside as Create made it,
// and the archiver started with id 4242.
std::vector<JournalStep> archiving(FakePlatform &p)
{
    QString error;
    p.makeFolder("C:\\maps", &error);
    const QString package = p.makeFile("out/q3dm99.pk3", oldPackage);
    // The stamp is taken before the set-aside, so it describes the package as it was before the
    // Create.
    const std::optional<FileStamp> stamp = p.fileStamp(package);
    const QString copy = *p.setAside(package, &error);
    // The Aside step joins the copy to the package it came from and to that stamp; the Archiver
    // step carries process id 4242.
    return {folder(), staged(p, true), {Kind::Aside, copy, package, stamp, 0},
            {Kind::Archiver, package, {}, std::nullopt, 4242}};
}

const QList<Crash> &crashes()
{
    // Static, so the data function and each test run index the same rows.
    static const QList<Crash> table{
        {"after making a staging folder",
         [](FakePlatform &p) {
             QString error;
             p.makeFolder("C:\\maps", &error);
             return std::vector<JournalStep>{folder()};
         },
         {},
         {"drive_c/maps"},
         {"removed the staging folder \""}},
        {"in the middle of staging",
         [](FakePlatform &p) {
             QString error;
             p.makeFolder("C:\\maps", &error);
             // The .aas step was noted but never copied, so recovery must cope with a staged file
             // that is missing.
             return std::vector<JournalStep>{folder(), staged(p, true),
                                             {Kind::Staged, "C:\\maps\\q3dm99.aas", source(p), std::nullopt, 0}};
         },
         {"my maps/q3dm99.bsp"},
         {"drive_c/maps/q3dm99.bsp", "drive_c/maps"},
         {"removed the staged copy \"", "removed the staging folder \""}},
        {"the user's own file where a copy was to go",
         [](FakePlatform &p) {
             p.makeFile("drive_c/maps/q3dm99.bsp", "the user's own map");
             // The map at the target is the user's own, not a copy, and the row expects it kept
             // with no message.
             return std::vector<JournalStep>{staged(p, false)};
         },
         {"drive_c/maps/q3dm99.bsp"},
         {},
         {}},
        {"at the wait prompt, the package updated",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             // The package now holds new content, so recovery keeps it as it is and removes the
             // set-aside copy, whose name ends in this process's id.
             p.makeFile("out/q3dm99.pk3", newPackage);
             return steps;
         },
         {"out/q3dm99.pk3"},
         {"drive_c/maps", "set-aside/q3dm99.pk3." + QString::number(QCoreApplication::applicationPid())},
         {"removed the staged copy"},
         false,
         newPackage},
        {"the archiver ended half-way",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             // An unfinished archiver file named after the package and process id 4242. With the
             // archiver gone, this file is removed and the old package stays.
             p.makeFile("out/q3dm99.pk3.zi4242.tmp", "PK\x03\x04 half an archive");
             return steps;
         },
         {"out/q3dm99.pk3"},
         {"out/q3dm99.pk3.zi4242.tmp", "drive_c/maps/q3dm99.bsp"},
         {"removed the archiver's unfinished file"}},
        {"the archiver still running",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             p.makeFile("out/q3dm99.pk3.zi4242.tmp", "PK\x03\x04 half an archive");
             // Recovery must end process 4242 before it removes the unfinished file.
             p.runningProcesses << 4242;
             return steps;
         },
         {"out/q3dm99.pk3"},
         {"out/q3dm99.pk3.zi4242.tmp", "drive_c/maps/q3dm99.bsp"},
         {"ended the archiver it had started", "removed the archiver's unfinished file"}},
        {"an archiver that will not end",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             p.makeFile("out/q3dm99.pk3.zi4242.tmp", "PK\x03\x04 half an archive");
             p.runningProcesses << 4242;
             // With the archiver refusing to end, its unfinished file stays and the journal is
             // kept for a later start.
             p.stubbornProcesses = true;
             return steps;
         },
         {"out/q3dm99.pk3", "out/q3dm99.pk3.zi4242.tmp"},
         {"drive_c/maps/q3dm99.bsp"},
         {"removed the staged copy"},
         true},
        {"the package damaged",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             // The new package cut short by 30 bytes; recovery puts the set-aside old package
             // back.
             p.makeFile("out/q3dm99.pk3", newPackage.left(newPackage.size() - 30));
             return steps;
         },
         {"out/q3dm99.pk3"},
         {},
         {"put back \"", "q3dm99.pk3\" as it was before that Create"}},
        {"the package gone",
         [](FakePlatform &p) {
             std::vector<JournalStep> steps = archiving(p);
             // With the package gone, recovery puts the old one back as well.
             QFile::remove(p.root() + "/out/q3dm99.pk3");
             return steps;
         },
         {"out/q3dm99.pk3"},
         {},
         {"put back \"", " as it was before that Create"}},
    };
    return table;
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void startAfterACrash_data();
    void startAfterACrash();
    void journalOfARunningCorvaneIsLeftAlone();
    void createLeavesNoJournal();
};

void RecoveryTest::startAfterACrash_data()
{
    QTest::addColumn<int>("index");
    // The rows carry an index because a Crash holds a std::function, which QTest could not take as
    // a column type without registering it.
    for (int i = 0; i < crashes().size(); ++i)
        QTest::newRow(crashes()[i].row) << i;
}

void RecoveryTest::startAfterACrash()
{
    QFETCH(int, index);
    const Crash &crash = crashes()[index];
    FakePlatform platform;
    const std::vector<JournalStep> steps = crash.make(platform);
    // Left by a Corvane that is gone: its lock is not held.
    write(platform.journalFolder() + "/ended.journal", writeJournalText(steps));
    // Cleared so that calls made while laying out the crash are not counted.
    platform.clearCalls();

    recoverEndedCreates(platform);
    for (const QString &file : crash.kept)
        QVERIFY2(QFileInfo::exists(platform.root() + "/" + file), qPrintable(file));
    for (const QString &file : crash.gone)
        QVERIFY2(!QFileInfo::exists(platform.root() + "/" + file), qPrintable(file));
    if (QFileInfo::exists(platform.root() + "/out/q3dm99.pk3"))
        QCOMPARE(readAll(platform.root() + "/out/q3dm99.pk3"), crash.package);
    const QStringList messages = platform.messages();
    // All the actions go into at most one message, which must contain each expected phrase.
    QCOMPARE(messages.size(), crash.said.isEmpty() ? 0 : 1);
    for (const QString &words : crash.said)
        QVERIFY2(messages.first().contains(words), qPrintable(messages.first()));
    if (!messages.isEmpty())
        QVERIFY(messages.first().startsWith("64|Corvane|Corvane was ended in the middle of creating a package."));
    QCOMPARE(QFileInfo::exists(platform.journalFolder() + "/ended.journal"), crash.journalStays);
    if (!crash.journalStays)
        QCOMPARE(QDir(platform.journalFolder()).entryList(QDir::Files), QStringList());

    // A second start finds nothing more to do, unless the archiver has ended.
    platform.runningProcesses.clear();
    platform.stubbornProcesses = false;
    recoverEndedCreates(platform);
    QCOMPARE(platform.messages().size(), messages.size() + (crash.journalStays ? 1 : 0));
    QVERIFY(!QFileInfo::exists(platform.journalFolder() + "/ended.journal"));
}

// A journal whose lock is held belongs to a program that is still running, so recovery leaves its
// staging folder and journal alone and says nothing.
void RecoveryTest::journalOfARunningCorvaneIsLeftAlone()
{
    FakePlatform platform;
    QString error;
    platform.makeFolder("C:\\maps", &error);
    write(platform.journalFolder() + "/running.journal", writeJournalText({folder()}));
    QLockFile running(platform.journalFolder() + "/running.lock");
    // The lock must be held before recovery runs, as a live program would hold it.
    QVERIFY(running.tryLock());
    recoverEndedCreates(platform);
    QVERIFY(platform.folderExists("C:\\maps"));
    QVERIFY(QFileInfo::exists(platform.journalFolder() + "/running.journal"));
    QCOMPARE(platform.messages(), QStringList());
}

// Each step is noted before it is taken and the journal is gone at the end.
void RecoveryTest::createLeavesNoJournal()
{
    FakePlatform platform;
    {
        // The journal lives in one .journal file that is written as each step is noted.
        // readJournal gets both steps back, with a path containing a blank and a percent sign
        // unchanged, and leaving the scope removes the file.
        CreateJournal journal(platform);
        QString error;
        QVERIFY(journal.note(folder(), &error));
        QVERIFY(journal.note({Kind::Archiver, "/out/a b%.pk3", {}, std::nullopt, 7}, &error));
        const QStringList files = QDir(platform.journalFolder()).entryList({"*.journal"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const std::vector<JournalStep> read = readJournal(readAll(platform.journalFolder() + "/" + files.first()));
        QCOMPARE(int(read.size()), 2);
        QCOMPARE(read[1].path, QString("/out/a b%.pk3"));
        QCOMPARE(read[1].process, 7);
        // This Corvane's own journal is no left one.
        QVERIFY(platform.leftJournals().empty());
    }
    QCOMPARE(QDir(platform.journalFolder()).entryList({"*.journal"}, QDir::Files), QStringList());
}

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
