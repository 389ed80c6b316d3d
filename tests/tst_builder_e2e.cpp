// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Create end to end: real files, the real launcher and the real archiver.
#include "app/Form1.h"
#include "package/PackageDescription.h"
#include "package/SlotFacts.h"
#include "platform/DesktopPlatform.h"
#include "support/ScriptedDesktop.h"
#include "support/CraftedZip.h"
#include "support/PressStop.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "packaging/CmpOptions.h"

using namespace corvane;

namespace {

// Starts the program and waits up to 30 seconds. It returns the program's standard output;
// standard error is dropped. If the process does not finish in time, or never starts, the result
// is the text "<timeout>" and exitCode is left untouched. The caller's initial value, such as -1,
// then stays in place.
QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return "<timeout>";
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// These are the exact message strings the tests expect the platform to record: first the prompt
// shown while the archiver runs, then the success note.
const QString waitPrompt = "64|Corvane|Please press OK when the archiver has finished processing files.";
const QString success = "64|Corvane|The operation seems to have been a success.";

} // namespace

// Runs the builder form through Create against real files in a fresh temporary folder for each
// test. The archives it makes are checked with the system's unzip.
class BuilderEndToEndTest : public QObject {
    Q_OBJECT

private:
    // A new temporary directory is created for each test, so no state carries over between tests.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedDesktop> platform;
    std::unique_ptr<Form1> form;
    // Filled by fill() and adjusted by individual tests; verifyArchive compares the .pk3 against
    // exactly these entries.
    QMap<QString, QByteArray> sources; // entry name in the .pk3 -> content

    QString path(const QString &relative) const { return dir->filePath(relative); }
    // Tests expect this folder to be empty after every Create, whether it succeeded or failed.
    QString stagingRoot() const { return path("data/drive_c"); }

    // Rebuilds the platform and the form with programFolder as the place the archiver is taken
    // from. Tests that write their own tools/zip.exe call this again with that folder. Autosave is
    // switched off after activation so the form writes no saved state during a test.
    void makePlatform(const QString &programFolder)
    {
        platform = std::make_unique<ScriptedDesktop>(
            DesktopPlatformConfig{path("config/Corvane.conf"), path("data"), programFolder, stagingFolderNames()});
        form = std::make_unique<Form1>(*platform);
        form->Form_Activate();
        form->chkAutosave->setChecked(false);
    }

    // Writes six source files under "my maps/" and points each form slot at one of them. The
    // folder name contains a space, so arguments must be passed intact. It also records each
    // file's entry name in sources.
    void fill()
    {
        form->ShortName->setText("q3dm99");
        QDir().mkpath(path("out"));
        form->SaveLocation->setText(path("out") + "/");
        QByteArray bsp;
        // The 4000 lines repeat with a period of 97, which gives a bsp that compresses well; a
        // deflated entry is then clearly different from a stored one.
        for (int i = 0; i < 4000; ++i)
            bsp += "brush " + QByteArray::number(i % 97) + " textures/base_wall/concrete\n";
        const struct {
            QLineEdit *slot;
            const char *name;
            const char *entry;
            QByteArray data;
        } files[] = {
            {form->Levelshot, "q3dm99.jpg", "levelshots/q3dm99.jpg", QByteArray(3000, '\xd8')},
            {form->AAS, "q3dm99.aas", "maps/q3dm99.aas", QByteArray(5000, 'a')},
            {form->BSP, "q3dm99.bsp", "maps/q3dm99.bsp", bsp},
            {form->ReadmeFile, "q3dm99.txt", "q3dm99.txt", "A map for testing.\r\n"},
            {form->ArenaFile, "q3dm99.arena", "scripts/q3dm99.arena", "{ map \"q3dm99\" }\n"},
            {form->Shader1, "q3dm99.shader", "scripts/q3dm99.shader", "textures/q3dm99/sky { }\n"},
        };
        // Each file is written first, then its slot is set, then its expected entry is recorded,
        // so the slot always names a file that exists.
        for (const auto &file : files) {
            const QString source = path(QString("my maps/") + file.name);
            write(source, file.data);
            setSlot(file.slot, file.name, source);
            sources.insert(file.entry, file.data);
        }
    }

    // Checks three things: the archive's entry names equal the expected keys, ignoring order; each
    // entry extracts to exactly the expected bytes; and unzip's integrity test exits with 0.
    // QCOMPARE returns from this helper only, so the calling test goes on after a failure here.
    void verifyArchive(const QString &archive, const QMap<QString, QByteArray> &expected)
    {
        int code = -1;
        QByteArray list = run("unzip", {"-Z1", archive}, &code);
        QCOMPARE(code, 0);
        // unzip -Z1 prints one name per line; SkipEmptyParts drops the empty piece after the final
        // newline.
        QStringList entries = QString::fromUtf8(list).split('\n', Qt::SkipEmptyParts);
        entries.sort();
        QStringList wanted = expected.keys();
        wanted.sort();
        QCOMPARE(entries, wanted);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(run("unzip", {"-p", archive, it.key()}), it.value());
        run("unzip", {"-tq", archive}, &code);
        QCOMPARE(code, 0);
    }

    // Every file of the save folder with its bytes.
    QMap<QString, QByteArray> saveFolder() const
    {
        QMap<QString, QByteArray> files;
        // Hidden files are included so that a leftover temporary file in the save folder makes a
        // comparison fail.
        for (const QString &name : QDir(path("out")).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, readAll(path("out/" + name)));
        return files;
    }

    QStringList setAsideContents() const
    {
        // Lists the data/set-aside folder. An empty list, including when the folder does not
        // exist, is what tests expect after Create.
        return QDir(path("data/set-aside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Full paths of every file and folder under the staging root, found recursively. An empty list
    // means staging was cleaned up.
    QStringList stagingContents() const
    {
        QStringList found;
        QDirIterator it(stagingRoot(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        sources.clear();
        // By default the archiver is the zip.exe in the build's binary folder.
        makePlatform(QStringLiteral(CORVANE_BINARY_DIR));
    }
    // The form is destroyed before the platform it was built from, and both before the folder
    // their files live in.
    void cleanup()
    {
        form.reset();
        platform.reset();
        dir.reset();
    }

    void zipFormMakesBothArchives();
    void readmeOutsideThePackage();
    void storedLevelKeepsEntriesUncompressed();
    void refusedBuildLeavesTheUsersFileAlone();
    void failingArchiverLeavesTheOldArchive();
    void brokenOldArchiveIsNotReplaced();
    void slowArchiverIsWaitedForAndCanBeStopped();
    void stopLeavesTheSaveFolderAsItWas();
    void lyingArchiverIsNoSuccess_data();
    void lyingArchiverIsNoSuccess();
    void failedZipStageUndoesCreate_data();
    void failedZipStageUndoesCreate();
    void dashedReadmeIsAFileToEitherArchiver_data();
    void dashedReadmeIsAFileToEitherArchiver();
    void uniformLevelshotOverEarlierPackages_data();
    void uniformLevelshotOverEarlierPackages();
};

// With level 2 the .pk3 must hold every source and use maximum deflate ("Defl:X" in unzip -v). The
// .zip must hold the finished .pk3 byte for byte plus the readme.
void BuilderEndToEndTest::zipFormMakesBothArchives()
{
    fill();
    platform->level = 2;
    form->CreateButton_Click();
    QCOMPARE(platform->messages, QStringList({waitPrompt, success}));

    const QString pk3 = path("out/q3dm99.pk3");
    verifyArchive(pk3, sources);
    QVERIFY(run("unzip", {"-v", pk3}).contains("Defl:X"));
    verifyArchive(path("out/q3dm99.zip"),
                  {{"q3dm99.pk3", readAll(pk3)}, {"q3dm99.txt", sources.value("q3dm99.txt")}});
    QCOMPARE(stagingContents(), QStringList());
}

// With ReadmePK3 unchecked, the readme is left out of the .pk3 but still ships beside it in the
// .zip.
void BuilderEndToEndTest::readmeOutsideThePackage()
{
    fill();
    form->ReadmePK3->setChecked(false);
    form->CreateButton_Click();
    QCOMPARE(platform->messages, QStringList({waitPrompt, success}));
    QMap<QString, QByteArray> withoutReadme = sources;
    withoutReadme.remove("q3dm99.txt");
    verifyArchive(path("out/q3dm99.pk3"), withoutReadme);
    verifyArchive(path("out/q3dm99.zip"),
                  {{"q3dm99.pk3", readAll(path("out/q3dm99.pk3"))}, {"q3dm99.txt", sources.value("q3dm99.txt")}});
    QCOMPARE(stagingContents(), QStringList());
}

// With cOption1 checked only the .pk3 is made and no success message follows. At level 0 every
// entry must be stored, with no deflated entries at all.
void BuilderEndToEndTest::storedLevelKeepsEntriesUncompressed()
{
    fill();
    form->cOption1->setChecked(true);
    platform->level = 0;
    form->CreateButton_Click();
    QCOMPARE(platform->messages, QStringList{waitPrompt});
    const QString pk3 = path("out/q3dm99.pk3");
    verifyArchive(pk3, sources);
    const QByteArray listing = run("unzip", {"-v", pk3});
    QVERIFY(!listing.contains("Defl:"));
    QVERIFY(listing.contains("Stored"));
    QVERIFY(!QFile::exists(path("out/q3dm99.zip")));
}

// A file already at the staging spot must stop Create before anything is written. The single
// message names that file in native form, and its content, the staging tree and the save folder
// stay as they were.
void BuilderEndToEndTest::refusedBuildLeavesTheUsersFileAlone()
{
    fill();
    write(stagingRoot() + "/Maps/q3dm99.bsp", "months of work");
    form->CreateButton_Click();
    QCOMPARE(platform->messages.size(), 1);
    QVERIFY(platform->messages[0].contains(QDir::toNativeSeparators(stagingRoot() + "/Maps/q3dm99.bsp")));
    QCOMPARE(readAll(stagingRoot() + "/Maps/q3dm99.bsp"), QByteArray("months of work"));
    QCOMPARE(stagingContents(), QStringList({stagingRoot() + "/Maps", stagingRoot() + "/Maps/q3dm99.bsp"}));
    QVERIFY(!QFile::exists(path("out/q3dm99.pk3")));
}

void BuilderEndToEndTest::failingArchiverLeavesTheOldArchive()
{
    // A shell script named zip.exe stands in for the archiver; it needs the owner execute bit
    // before it can run.
    write(path("tools/zip.exe"), "#!/bin/sh\necho 'zip error: simulated failure' >&2\nexit 18\n");
    QFile::setPermissions(path("tools/zip.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    makePlatform(path("tools"));
    fill();
    write(path("out/q3dm99.pk3"), "an earlier package");
    form->CreateButton_Click();
    QCOMPARE(platform->messages,
             QStringList({waitPrompt, "48|Wexbridge|Sorry, there was an error creating the file. Please fill in the "
                                      "feedback form at the address in the About box and we will try to help you."}));
    // The details must carry both the exit code and the archiver's own error text.
    QVERIFY(platform->details.contains("exit code 18"));
    QVERIFY(platform->details.contains("zip error: simulated failure"));
    QCOMPARE(readAll(path("out/q3dm99.pk3")), QByteArray("an earlier package"));
    QVERIFY(!QFile::exists(path("out/q3dm99.zip")));
    QCOMPARE(stagingContents(), QStringList());
}

// The old file starts with the zip local-header signature but is not a valid archive. Create must
// fail and leave its bytes unchanged.
void BuilderEndToEndTest::brokenOldArchiveIsNotReplaced()
{
    fill();
    write(path("out/q3dm99.pk3"), QByteArray("PK\x03\x04 not really a zip file at all"));
    const QByteArray before = readAll(path("out/q3dm99.pk3"));
    form->CreateButton_Click();
    QCOMPARE(platform->messages.size(), 2);
    QCOMPARE(platform->messages[0], waitPrompt);
    QVERIFY(platform->messages[1].startsWith("48|Wexbridge|"));
    QCOMPARE(readAll(path("out/q3dm99.pk3")), before);
    QCOMPARE(stagingContents(), QStringList());
}

void BuilderEndToEndTest::slowArchiverIsWaitedForAndCanBeStopped()
{
    // The fake archiver sleeps 30 seconds, so the only way this Create ends in time is through
    // Stop.
    write(path("tools/zip.exe"), "#!/bin/sh\nsleep 30\n");
    QFile::setPermissions(path("tools/zip.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    makePlatform(path("tools"));
    fill();
    form->show();

    bool stopped = false;
    QStringList stagedWhileWaiting;
    // The callback runs while Create waits on the archiver. It records staging, tries to click
    // Create and press Return in the main window, and then presses Stop, which sets stopped.
    whenWaiting(
        this, [] { return true; },
        [&] {
            stagedWhileWaiting = stagingContents();
            // The main window takes no input while the archiver runs.
            QTest::mouseClick(form->CreateButton, Qt::LeftButton);
            QTest::keyClick(form->windowHandle(), Qt::Key_Return);
            return pressStop();
        },
        stopped);
    form->CreateButton_Click();

    QVERIFY(stopped);
    // Staging holds 9 entries, files and folders, while the archiver runs; by the end all of them
    // must be gone.
    QCOMPARE(stagedWhileWaiting.size(), 9);
    QCOMPARE(platform->messages.size(), 2);
    QCOMPARE(platform->messages[0], waitPrompt);
    QVERIFY(platform->messages[1].startsWith("48|Wexbridge|"));
    QVERIFY(platform->details.contains("stopped before it had finished"));
    QCOMPARE(stagingContents(), QStringList());
    // No modal dialog may remain once Create returns after Stop.
    QVERIFY(!QApplication::activeModalWidget());
}

// Stop asks our zip.exe to end, so it removes its temporary file: the save
// folder holds exactly what it held, the old package untouched.
void BuilderEndToEndTest::stopLeavesTheSaveFolderAsItWas()
{
    fill();
    // 80 << 20 is 83,886,080 bytes of noisy text, which keeps the real zip.exe writing long enough
    // for Stop to land mid-write.
    write(path("my maps/q3dm99.bsp"), noisyText(80 << 20));
    write(path("old/notes.txt"), "an earlier package");
    int code = -1;
    // The earlier package is made with the same zip.exe the form uses; -j stores only the file
    // name and -q keeps it quiet.
    run(QStringLiteral(CORVANE_BINARY_DIR) + "/zip.exe", {"-jq", path("out/q3dm99.pk3"), path("old/notes.txt")}, &code);
    QCOMPARE(code, 0);
    const QByteArray earlier = readAll(path("out/q3dm99.pk3"));
    platform->level = 2;
    form->show();
    bool stopped = false;
    // Stop is pressed only once something is being written into the save folder, so the archiver's
    // temporary file exists at that moment.
    whenWaiting(this, [this] { return writingInto(path("out")); }, pressStop, stopped);
    form->CreateButton_Click();
    QVERIFY2(stopped, qPrintable(platform->messages.join("\n") + platform->details));
    QCOMPARE(platform->messages.size(), 2);
    QVERIFY(platform->messages[1].startsWith("48|Wexbridge|"));
    // Only the old package may remain in the save folder, with no temporary file left beside it.
    QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"q3dm99.pk3"});
    QCOMPARE(readAll(path("out/q3dm99.pk3")), earlier);
    QCOMPARE(stagingContents(), QStringList());
}

void BuilderEndToEndTest::lyingArchiverIsNoSuccess_data()
{
    QTest::addColumn<QByteArray>("script"); // stands in for zip.exe; "zip" is Info-ZIP
    QTest::addColumn<bool>("oldPackage");   // an earlier .pk3 is there, its first entry damaged
    QTest::addColumn<QString>("detail");
    // Forwards every argument unchanged to the build's zip.exe. That archiver copies the damaged
    // entry as it is, so the check has to catch the damage.
    const QByteArray ours = "exec '" CORVANE_BINARY_DIR "/zip.exe' \"$@\"";
    QTest::newRow("writes nothing") << QByteArray("exit 0") << false << "There is no archive at";
    QTest::newRow("leaves the old package") << QByteArray("exit 0") << true
                                            << "is the file that was there before the archiver started";
    QTest::newRow("leaves out entries") << QByteArray("zip -q \"$1\" \"$2\"") << false
                                        << "does not hold the entry \"maps/q3dm99.aas\"";
    QTest::newRow("zip64") << QByteArray("zip -q -fz \"$@\"") << false << "needs zip64";
    QTest::newRow("bzip2") << QByteArray("zip -q -Z bzip2 \"$@\"") << false << "uses compression method 12";
    QTest::newRow("drops the earlier entries") << QByteArray("rm -f \"$1\"; exec zip -q \"$@\"") << true
                                               << "no longer holds the entry \"notes.txt\" that it held before";
    QTest::newRow("carries a damaged entry over") << ours << true
                                                  << "the entry \"notes.txt\" of <pk3> is damaged: its data fails the CRC check\n\n"
                                                     "The archive already at \"<pk3>\" cannot be updated as it is.";
}

// Exit code 0 is the archiver's word; only the archive itself counts. After
// the failure the save folder is as it was, the earlier package byte for byte.
void BuilderEndToEndTest::lyingArchiverIsNoSuccess()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, oldPackage);
    QFETCH(QString, detail);
    // Expected texts write the package path as <pk3>; here it becomes the native path the details
    // use.
    detail.replace("<pk3>", QDir::toNativeSeparators(path("out/q3dm99.pk3")));
    write(path("tools/zip.exe"), "#!/bin/sh\n" + script + "\n");
    QFile::setPermissions(path("tools/zip.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    makePlatform(path("tools"));
    fill();
    form->cOption1->setChecked(true);
    // The entry is stored (-0), so changing one byte of its data breaks its CRC without touching
    // the zip structure. The offset is 30 bytes of local header, 9 for the name "notes.txt", then
    // 100 bytes into the data.
    if (oldPackage) {
        write(path("old/notes.txt"), QByteArray(4000, 'n'));
        int code = -1;
        run("zip", {"-jq0", path("out/q3dm99.pk3"), path("old/notes.txt")}, &code);
        QCOMPARE(code, 0);
        // Flip one byte of the stored data, past the local header and name.
        QFile pk3(path("out/q3dm99.pk3"));
        QVERIFY(pk3.open(QIODevice::ReadWrite));
        pk3.seek(30 + 9 + 100);
        pk3.write("X");
        pk3.close();
    }
    // Snapshot of every save-folder file with its bytes; after the failed Create the folder must
    // match it exactly.
    const QMap<QString, QByteArray> before = saveFolder();
    form->CreateButton_Click();
    QCOMPARE(platform->messages.size(), 2);
    QVERIFY(platform->messages[1].startsWith("48|Wexbridge|"));
    QVERIFY2(platform->details.contains(detail), qPrintable(platform->details));
    QCOMPARE(saveFolder(), before);
    QCOMPARE(stagingContents(), QStringList());
    QCOMPARE(setAsideContents(), QStringList());
}

void BuilderEndToEndTest::failedZipStageUndoesCreate_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("no earlier archives") << false;
    QTest::newRow("earlier .pk3 and .zip") << true;
}

// The .pk3 is made and proven, then the .zip fails: Create failed, so both
// archives are as they were before it.
void BuilderEndToEndTest::failedZipStageUndoesCreate()
{
    QFETCH(bool, earlier);
    // Calls whose first argument is -j fail with exit code 14 and an error text; every other call
    // goes to the build's zip.exe.
    write(path("tools/zip.exe"), "#!/bin/sh\n[ \"$1\" = -j ] && { echo 'zip error: no room' >&2; exit 14; }\n"
                                 "exec '" CORVANE_BINARY_DIR "/zip.exe' \"$@\"\n");
    QFile::setPermissions(path("tools/zip.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    makePlatform(path("tools"));
    fill();
    if (earlier) {
        write(path("old/notes.txt"), "an earlier package\n");
        int code = -1;
        run("zip", {"-jq", path("out/q3dm99.pk3"), path("old/notes.txt")}, &code);
        run("zip", {"-jq", path("out/q3dm99.zip"), path("old/notes.txt")}, &code);
        QCOMPARE(code, 0);
    }
    const QMap<QString, QByteArray> before = saveFolder();
    form->CreateButton_Click();
    QCOMPARE(platform->messages.size(), 2);
    QVERIFY(platform->messages[1].startsWith("48|Wexbridge|"));
    QVERIFY2(platform->details.contains("exit code 14"), qPrintable(platform->details));
    // With earlier archives the details report that they were kept as they were. Without them,
    // they report that the .pk3 this Create made was removed.
    QVERIFY2(platform->details.contains(earlier ? "is as it was before Create" : "made by this Create, was removed"),
             qPrintable(platform->details));
    QCOMPARE(saveFolder(), before);
    QCOMPARE(setAsideContents(), QStringList());
}

void BuilderEndToEndTest::dashedReadmeIsAFileToEitherArchiver_data()
{
    QTest::addColumn<bool>("infoZip");
    QTest::newRow("our zip.exe") << false;
    QTest::newRow("Info-ZIP") << true;
}

// A readme named like an option still lands in both archives as a file.
void BuilderEndToEndTest::dashedReadmeIsAFileToEitherArchiver()
{
    QFETCH(bool, infoZip);
    if (infoZip) {
        // Info-ZIP is reached through a wrapper named zip.exe, so the form starts it the same way
        // as its own archiver.
        write(path("tools/zip.exe"), "#!/bin/sh\nexec zip \"$@\"\n");
        QFile::setPermissions(path("tools/zip.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        makePlatform(path("tools"));
    }
    fill();
    const QByteArray readme = "Read me first.\n";
    // A file name beginning with a dash could be taken for an option; it must still reach both
    // archives as a file.
    write(path("my maps/-q3dm99.txt"), readme);
    setSlot(form->ReadmeFile, "-q3dm99.txt", path("my maps/-q3dm99.txt"));
    sources.remove("q3dm99.txt");
    sources.insert("-q3dm99.txt", readme);
    form->CreateButton_Click();
    QCOMPARE(platform->messages, QStringList({waitPrompt, success}));
    verifyArchive(path("out/q3dm99.pk3"), sources);
    verifyArchive(path("out/q3dm99.zip"), {{"q3dm99.pk3", readAll(path("out/q3dm99.pk3"))}, {"-q3dm99.txt", readme}});
    QCOMPARE(stagingContents(), QStringList());
}


void BuilderEndToEndTest::uniformLevelshotOverEarlierPackages_data()
{
    QTest::addColumn<int>("level");
    // The command runs in old/ and its standard output becomes the earlier package, so Info-ZIP
    // writes it as a stream.
    QTest::addColumn<QString>("earlier"); // makes out/q3dm99.pk3 from the folder old/; empty: none
    QTest::newRow("no earlier package, default level") << 1 << QString();
    QTest::newRow("no earlier package, level 2") << 2 << QString();
    QTest::newRow("streamed by Info-ZIP") << 2 << QString("zip -qr - .");
    QTest::newRow("streamed by Info-ZIP, stored") << 1 << QString("zip -0qr - .");
}

// A black levelshot unpacks to far more than it takes; an earlier package
// streamed by Info-ZIP has data descriptors. Create succeeds over both, and
// every earlier entry is kept byte for byte.
void BuilderEndToEndTest::uniformLevelshotOverEarlierPackages()
{
    QFETCH(int, level);
    QFETCH(QString, earlier);
    fill();
    // The 18-byte TGA header has type 2 at byte 2, width and height of 512 at offsets 12 and 14,
    // and 24 bits per pixel at byte 16.
    QByteArray tga(18, '\0');
    tga[2] = 2; // uncompressed true colour
    put16(tga, 12, 512);
    put16(tga, 14, 512);
    tga[16] = 24;
    // That is 512 * 512 * 3 = 786,432 zero bytes, so the file is 786,450 bytes long and compresses
    // to a small fraction of that.
    tga += QByteArray(512 * 512 * 3, '\0');
    write(path("my maps/q3dm99.tga"), tga);
    setSlot(form->Levelshot, "q3dm99.tga", path("my maps/q3dm99.tga"));
    sources.remove("levelshots/q3dm99.jpg");
    sources.insert("levelshots/q3dm99.tga", tga);
    if (!earlier.isEmpty()) {
        const QMap<QString, QByteArray> old{{"maps/q3dm98.bsp", QByteArray(300000, '\0') + "IBSP"},
                                            {"readme-q3dm98.txt", "An earlier map.\r\n"}};
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            write(path("old/" + it.key()), it.value());
            sources.insert(it.key(), it.value());
        }
        // Info-ZIP stores the maps/ folder as an entry with no data, so the expected list includes
        // it.
        sources.insert("maps/", QByteArray()); // Info-ZIP keeps the folder too
        QProcess zip;
        zip.setWorkingDirectory(path("old"));
        zip.setStandardOutputFile(path("out/q3dm99.pk3"));
        zip.start("sh", {"-c", earlier});
        // A non-zero exit, or a run longer than Qt's default 30-second wait, fails the test before
        // Create runs.
        QVERIFY(zip.waitForFinished() && zip.exitCode() == 0);
    }
    platform->level = level;
    form->CreateButton_Click();
    // QVERIFY2 is used so that on failure the report shows the recorded messages and details.
    QVERIFY2(platform->messages == QStringList({waitPrompt, success}),
             qPrintable(platform->messages.join("\n") + platform->details));
    verifyArchive(path("out/q3dm99.pk3"), sources);
    QCOMPARE(setAsideContents(), QStringList());
}

// Creates the application object that the form and dialogs need, then runs every private slot as a
// test.
QTEST_MAIN(BuilderEndToEndTest)
#include "tst_builder_e2e.moc"
