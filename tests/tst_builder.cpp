// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Create, step by step, on the scripted platform.
#include "TestForm.h"

#include "widgets/Tag.h"
#include "packaging/CmpOptions.h"
#include "profiles/ProfileRecord.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

using namespace corvane;

namespace {

// These are the fake's message records in its "flags|title|text" form. The wait prompt follows the
// first launch, and the success box comes only after the last.
const QString waitPrompt = "64|Corvane|Please press OK when the archiver has finished processing files.";
const QString success = "64|Corvane|The operation seems to have been a success.";
// Every archiver failure, whether the program is missing, exits with an error or crashes, ends in
// this box.
const QString failure = "48|Wexbridge|Sorry, there was an error creating the file. Please fill in the feedback "
                        "form at the address in the About box and we will try to help you.";

// Returns "<missing>" when the file cannot be opened, so a failed comparison shows why.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything below the staging root, as relative paths.
QStringList stagingContents(const FakePlatform &platform)
{
    QStringList found;
    QDir root(platform.stagingRoot());
    // A staging root that does not exist counts as empty, which is what a finished or refused
    // build must leave.
    if (!root.exists())
        return found;
    // Hidden entries are included so a hidden leftover is still caught. Folders are listed too, so
    // one left behind shows up on its own.
    QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    // Sorting makes the comparison independent of the directory's iteration order.
    found.sort();
    return found;
}

// Answers the Compression Options dialog by setting the slider and pressing Command1. The
// static_cast assumes the modal shown is a CmpOptions, so it is queued only where a build will ask
// for it.
void chooseLevel(QDialog &dialog, int position)
{
    auto &options = static_cast<CmpOptions &>(dialog);
    options.Slider1->setValue(position);
    options.Command1->click();
}

} // namespace

// Every test starts from a fresh, activated form with autosave off, so profiles are written only
// where a test turns autosave back on.
class BuilderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestForm> t;
    Form1 *f = nullptr;
    // The save location with its trailing slash, set by fillAll and used to build the expected
    // archive paths.
    QString out;

    // A complete description of q3dm99 with real files in the fake's folder.
    void fillAll()
    {
        // Each source is a real file under <root>/src holding "data of <name>". Its slot shows the
        // bare name and keeps the full path, as a pick would.
        f->ShortName->setText("q3dm99");
        out = t->platform.root() + "/out/";
        QDir().mkpath(out);
        f->SaveLocation->setText(out);
        // Six slots are filled: levelshot, AAS, BSP, readme, arena and first shader. The second
        // shader slot stays empty.
        const struct {
            QLineEdit *slot;
            const char *name;
        } files[] = {{f->Levelshot, "q3dm99.jpg"}, {f->AAS, "q3dm99.aas"}, {f->BSP, "q3dm99.bsp"},
                     {f->ReadmeFile, "q3dm99.txt"}, {f->ArenaFile, "q3dm99.arena"}, {f->Shader1, "q3dm99.shader"}};
        for (const auto &file : files) {
            const QString path = t->platform.makeFile(QString("src/") + file.name, QByteArray("data of ") + file.name);
            TestForm::fill(file.slot, file.name, path);
        }
    }
    QString src(const char *name) const { return t->platform.root() + "/src/" + name; }

private slots:
    void init()
    {
        t = std::make_unique<TestForm>();
        t->activate();
        f = t->form.get();
        f->chkAutosave->setChecked(false);
    }
    void cleanup()
    {
        // Any dialog the fake could not answer from its queues fails the test here, listing each
        // one.
        QVERIFY2(t->platform.unexpected().isEmpty(), qPrintable(t->platform.unexpected().join("; ")));
        t.reset();
    }

    void zipFormRunsBothLinesInOrder();
    void stagedFilesAreInPlaceWhileTheArchiverRuns();
    void readmeLeftOutOfPackageIsStillStaged();
    void pk3FormEndsWithoutSuccessMessage();
    void onlyMissingFoldersAreCreatedAndRemoved();
    void slotsAreTrimmedInPlace();
    void compileMenuIsCreate();
    void noSecondBuildWhileOneRuns();
    void missingArchiverTakesTheFailurePath();
    void failingArchiverIsNotASuccess_data();
    void failingArchiverIsNotASuccess();
    void failingSecondArchiverIsNotASuccess();
    void forcedEndLeavesNoTemporaryFile();
    void existingStagedNameBlocksTheBuild_data();
    void existingStagedNameBlocksTheBuild();
    void twoSlotsWithOneNameBlockTheBuild();
    void emptyNeededSlotStopsTheBuild_data();
    void emptyNeededSlotStopsTheBuild();
    void readmeThatGoesNowhereIsNotNeeded();
    void vanishedSourceStopsTheBuild();
    void unsafeInputIsRefused_data();
    void unsafeInputIsRefused();
    void autosaveUsesTheStoredSlotNames_data();
    void autosaveUsesTheStoredSlotNames();
    void compressionDialog_data();
    void compressionDialog();
    void dirExists();
};

// In the zip form the first line packs the staged copies into the .pk3, with slider position 2
// giving "-9". The second line packs that .pk3 and the readme's source path into the .zip, with -j
// so no folders are stored.
void BuilderTest::zipFormRunsBothLinesInOrder()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 2); });
    f->CreateButton_Click();

    // Staged paths sit on drive C:, with LEVELSHOTS and MAPS in capitals, scripts in lower case
    // and the readme at the root. Each path is quoted.
    QCOMPARE(t->platform.commandLines(),
             QStringList({"C:\\Tools\\Packager\\zip.exe -9 \"" + out + "q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" "
                          "\"C:\\MAPS\\q3dm99.aas\" \"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" "
                          "\"C:\\scripts\\q3dm99.arena\" \"C:\\scripts\\q3dm99.shader\"",
                          "C:\\Tools\\Packager\\zip.exe -j  -9 \"" + out + "q3dm99.zip\" \"" + out + "q3dm99.pk3\" \""
                              + src("q3dm99.txt") + "\""}));
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, success}));

    // Copies in slot order; clean-up after the first archiver has ended.
    QStringList order;
    // Reduces the call log to the steps whose order matters. Copies keep their destination,
    // deletes and folder calls keep their path, and launches, waits and messages keep only their
    // name.
    for (const QString &call : t->platform.calls()) {
        if (call.startsWith("copyFile") || call.startsWith("deleteFile") || call.startsWith("launch")
            || call.startsWith("waitForEnd") || call.startsWith("messageBox") || call.startsWith("makeFolder")
            || call.startsWith("removeEmptyFolder"))
            order << call.section(' ', 0, 0) + (call.startsWith("copyFile") ? " " + call.section(" -> ", 1)
                                                 : call.startsWith("deleteFile") || call.contains("Folder ")
                                                     ? " " + call.section(' ', 1) : QString());
    }
    // The order is: missing folders made, six copies, the first archiver launched, the wait
    // prompt, its end awaited, copies deleted in copy order, folders removed (levelshots, scripts,
    // maps), then the second archiver, and only after it the success box.
    QCOMPARE(order, QStringList({"makeFolder C:\\levelshots", "makeFolder C:\\maps", "makeFolder C:\\scripts",
                                 "copyFile C:\\LEVELSHOTS\\q3dm99.jpg", "copyFile C:\\MAPS\\q3dm99.aas",
                                 "copyFile C:\\MAPS\\q3dm99.bsp", "copyFile C:\\q3dm99.txt",
                                 "copyFile C:\\scripts\\q3dm99.arena", "copyFile C:\\scripts\\q3dm99.shader",
                                 "launch", "messageBox", "waitForEnd",
                                 "deleteFile C:\\LEVELSHOTS\\q3dm99.jpg", "deleteFile C:\\MAPS\\q3dm99.aas",
                                 "deleteFile C:\\MAPS\\q3dm99.bsp", "deleteFile C:\\q3dm99.txt",
                                 "deleteFile C:\\scripts\\q3dm99.arena", "deleteFile C:\\scripts\\q3dm99.shader",
                                 "removeEmptyFolder C:\\levelshots", "removeEmptyFolder C:\\scripts",
                                 "removeEmptyFolder C:\\maps", "launch", "waitForEnd", "messageBox"}));
    // The build leaves nothing behind in staging.
    QCOMPARE(stagingContents(t->platform), QStringList());
    // The create button's tag keeps the confirmed slider position as text, "2" here.
    QCOMPARE(tagOf(f->CreateButton), QString("2"));
}

void BuilderTest::stagedFilesAreInPlaceWhileTheArchiverRuns()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    QStringList seen;
    // onLaunch fires before the first command "runs". A snapshot taken then proves every folder
    // and copy exists while the archiver works.
    t->platform.onLaunch = [&](const QString &) {
        if (seen.isEmpty())
            seen = stagingContents(t->platform);
    };
    f->CreateButton_Click();
    QCOMPARE(seen, QStringList({"levelshots", "levelshots/q3dm99.jpg", "maps", "maps/q3dm99.aas", "maps/q3dm99.bsp",
                                "q3dm99.txt", "scripts", "scripts/q3dm99.arena", "scripts/q3dm99.shader"}));
}

// With ReadmePK3 off, the .pk3 line omits the readme. The readme is still copied to staging once
// and deleted once, and the .zip line takes it from its source path.
void BuilderTest::readmeLeftOutOfPackageIsStillStaged()
{
    fillAll();
    f->ReadmePK3->setChecked(false);
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    const QStringList lines = t->platform.commandLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(!lines[0].contains("q3dm99.txt"));
    QVERIFY(lines[1].endsWith("\"" + src("q3dm99.txt") + "\""));
    QCOMPARE(t->platform.callsStartingWith("copyFile " + src("q3dm99.txt")).size(), 1);
    QCOMPARE(t->platform.callsStartingWith("deleteFile C:\\q3dm99.txt").size(), 1);
}

// cOption1 selects the pk3-only form. It gives one line, slider position 0 gives "-0", the emptied
// shader slot leaves five files, and only the wait prompt is shown, never a success box.
void BuilderTest::pk3FormEndsWithoutSuccessMessage()
{
    fillAll();
    f->cOption1->setChecked(true);
    f->Shader1->clear();
    setTag(f->Shader1, QString());
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 0); });
    f->CreateButton_Click();
    const QStringList lines = t->platform.commandLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].endsWith(" -0 \"" + out + "q3dm99.pk3\" \"C:\\LEVELSHOTS\\q3dm99.jpg\" \"C:\\MAPS\\q3dm99.aas\" "
                               "\"C:\\MAPS\\q3dm99.bsp\" \"C:\\q3dm99.txt\" \"C:\\scripts\\q3dm99.arena\""),
             qPrintable(lines[0]));
    QCOMPARE(t->platform.messages(), QStringList{waitPrompt});
    QCOMPARE(t->platform.callsStartingWith("copyFile").size(), 5);
    QCOMPARE(t->platform.callsStartingWith("deleteFile").size(), 5);
}

void BuilderTest::onlyMissingFoldersAreCreatedAndRemoved()
{
    fillAll();
    // The user's maps folder exists before the build, so it must be neither made nor removed.
    QVERIFY(QDir().mkpath(t->platform.stagingRoot() + "/maps"));
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    QCOMPARE(t->platform.callsStartingWith("makeFolder"),
             QStringList({"makeFolder C:\\levelshots", "makeFolder C:\\scripts"}));
    QCOMPARE(t->platform.callsStartingWith("removeEmptyFolder"),
             QStringList({"removeEmptyFolder C:\\levelshots", "removeEmptyFolder C:\\scripts"}));
    QCOMPARE(stagingContents(t->platform), QStringList{"maps"});
    // folderExists is asked with lower-case paths ending in a backslash, one per needed folder,
    // before any folder is made.
    QCOMPARE(t->platform.callsStartingWith("folderExists"),
             QStringList({"folderExists c:\\levelshots\\", "folderExists c:\\maps\\", "folderExists c:\\scripts\\"}));
}

// Spaces around a slot's name and path are trimmed and written back into the slot before its file
// is copied.
void BuilderTest::slotsAreTrimmedInPlace()
{
    fillAll();
    TestForm::fill(f->BSP, " q3dm99.bsp ", "  " + src("q3dm99.bsp") + " ");
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    QCOMPARE(f->BSP->text(), QString("q3dm99.bsp"));
    QCOMPARE(tagOf(f->BSP), src("q3dm99.bsp"));
    QCOMPARE(t->platform.callsStartingWith("copyFile " + src("q3dm99.bsp")),
             QStringList{"copyFile " + src("q3dm99.bsp") + " -> C:\\MAPS\\q3dm99.bsp"});
}

void BuilderTest::compileMenuIsCreate()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 2); });
    f->CreateButton->click();
    const QStringList byButton = t->platform.calls();

    // Calling init() again replaces the form and fake, so the menu run starts from nothing. Only
    // call counts are compared, since each fake has its own temporary folder.
    init();
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 2); });
    f->Compile->trigger();
    QStringList byMenu = t->platform.calls();
    // The fake's folder differs between the two runs; the calls do not.
    QCOMPARE(byMenu.size(), byButton.size());
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, success}));
}

// While the archiver runs, every route to Create is closed: the button and
// the menu entry are disabled, and the handler itself refuses.
void BuilderTest::noSecondBuildWhileOneRuns()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    bool disabled = true;
    t->platform.onLaunch = [&](const QString &) {
        // All three checks run inside the build, while the archiver is "running". Each one must be
        // refused: afterwards there is still one compression dialog and two command lines.
        disabled = disabled && !f->CreateButton->isEnabled() && !f->Compile->isEnabled();
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f->CreateButton);
        // The accessibility press action reaches the button as assistive software would, so the
        // button must ignore it while disabled.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        f->Compile->trigger();
        f->CreateButton_Click();
    };
    f->CreateButton_Click();
    QVERIFY(disabled);
    QCOMPARE(t->platform.callsStartingWith("showModal").size(), 1);
    QCOMPARE(t->platform.commandLines().size(), 2);
    // Both routes are enabled again once the build has ended.
    QVERIFY(f->CreateButton->isEnabled());
    QVERIFY(f->Compile->isEnabled());
}

// A launch that never starts shows the failure box with no wait prompt and runs no second line.
// All six staged copies are deleted.
void BuilderTest::missingArchiverTakesTheFailurePath()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    t->platform.scriptLaunch({false, false, -1, "No such program"});
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList{failure});
    QCOMPARE(t->platform.commandLines().size(), 1);
    QCOMPARE(t->platform.callsStartingWith("deleteFile").size(), 6);
    QCOMPARE(stagingContents(t->platform), QStringList());
    // The settings were stored all the same.
    QCOMPARE(t->platform.readSetting("Settings", "SaveLocation", "unset"), out);
}

// Two ways the archiver can fail after it starts: a normal exit with code 18, or an abnormal end.
void BuilderTest::failingArchiverIsNotASuccess_data()
{
    QTest::addColumn<bool>("normalExit");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("exit 18") << true << 18;
    QTest::newRow("crash") << false << 0;
}

void BuilderTest::failingArchiverIsNotASuccess()
{
    QFETCH(bool, normalExit);
    QFETCH(int, exitCode);
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    t->platform.scriptLaunch({true, normalExit, exitCode, "zip warning: could not open for reading"});
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, failure}));
    QCOMPARE(t->platform.commandLines().size(), 1);
    // The failure box's details carry the archiver's output and the reason, either the exit code
    // or an early stop.
    const QStringList details = t->platform.callsStartingWith("messageDetails");
    QCOMPARE(details.size(), 1);
    QVERIFY(details[0].contains("zip warning: could not open for reading"));
    QVERIFY(details[0].contains(normalExit ? "exit code 18" : "stopped before it had finished"));
    QCOMPARE(stagingContents(t->platform), QStringList());
}

void BuilderTest::failingSecondArchiverIsNotASuccess()
{
    fillAll();
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    t->platform.scriptLaunch({true, true, 0, QString()});
    t->platform.scriptLaunch({true, true, 15, "zip I/O error"});
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, failure}));
}

void BuilderTest::forcedEndLeavesNoTemporaryFile()
{
    fillAll();
    // What zip.exe (task 4242) left when it was killed, beside one that is not
    // this run's and a file of the user's.
    t->platform.makeFile("out/q3dm99.pk3.zi4242.tmp", "half an archive");
    t->platform.makeFile("out/q3dm99.pk3.zi4243.tmp", "another run's");
    t->platform.makeFile("out/q3dm99.pk3.tmp", "the user's");
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    t->platform.scriptLaunch({true, false, 1, QString()});
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, failure}));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"q3dm99.pk3.tmp", "q3dm99.pk3.zi4243.tmp"}));
}

// The rows cover a file differing only in case, a readme already at the staging root, and a folder
// bearing the shader's name.
void BuilderTest::existingStagedNameBlocksTheBuild_data()
{
    QTest::addColumn<QString>("existing");
    QTest::newRow("user's BSP, other case") << "MAPS/Q3DM99.BSP";
    QTest::newRow("readme left at the root") << "q3dm99.txt";
    QTest::newRow("folder of the shader's name") << "scripts/q3dm99.shader/";
}

void BuilderTest::existingStagedNameBlocksTheBuild()
{
    QFETCH(QString, existing);
    fillAll();
    // Staging is <root>/drive_c, so the file written under "drive_c/" and this native path name
    // the same place.
    QString native = t->platform.stagingRoot() + "/" + existing;
    if (existing.endsWith('/'))
        QVERIFY(QDir().mkpath(native));
    else
        t->platform.makeFile("drive_c/" + existing, "the user's own file");
    const QStringList before = stagingContents(t->platform);
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();

    const QStringList messages = t->platform.messages();
    QCOMPARE(messages.size(), 1);
    // The refusal names the clashing path in native form. Nothing is copied or launched, staging
    // is unchanged, and the user's file keeps its bytes.
    QVERIFY2(messages[0].startsWith("48|Corvane|The file \""), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(QDir::cleanPath(native))), qPrintable(messages[0]));
    QCOMPARE(t->platform.callsStartingWith("copyFile"), QStringList());
    QCOMPARE(t->platform.commandLines(), QStringList());
    QCOMPARE(stagingContents(t->platform), before);
    if (!existing.endsWith('/'))
        QCOMPARE(contentOf(native), QByteArray("the user's own file"));
}

void BuilderTest::twoSlotsWithOneNameBlockTheBuild()
{
    fillAll();
    // The second shader slot names the same file in other case. Both would stage at one path, so
    // the build stops before any folder is made.
    TestForm::fill(f->Shader2, "Q3DM99.shader", src("q3dm99.shader"));
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    const QStringList messages = t->platform.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains("first Shader file and the second Shader file would both be staged"),
             qPrintable(messages[0]));
    QCOMPARE(t->platform.callsStartingWith("copyFile"), QStringList());
    QCOMPARE(t->platform.callsStartingWith("makeFolder"), QStringList());
}

void BuilderTest::emptyNeededSlotStopsTheBuild_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("needed");
    QTest::newRow("levelshot") << "Levelshot" << "The Levelshot slot is empty, so there is nothing to copy into the "
                                                 "package. Please select a Levelshot to add.";
    QTest::newRow("AAS") << "AAS" << "The AAS file slot is empty, so there is nothing to copy into the package. "
                                     "Please select an AAS file to add.";
    QTest::newRow("readme") << "ReadmeFile" << "The Readme file slot is empty, so there is nothing to copy into the "
                                               "package. Please select a Readme file to add.";
}

// Reported before anything is stored in a profile or asked.
void BuilderTest::emptyNeededSlotStopsTheBuild()
{
    QFETCH(QString, slot);
    QFETCH(QString, needed);
    fillAll();
    // Autosave is on to show that an empty slot stops the build before any profile is written.
    f->chkAutosave->setChecked(true);
    auto *box = f->findChild<QLineEdit *>(slot);
    QVERIFY(box);
    // A slot holding only spaces counts as empty once trimmed.
    TestForm::fill(box, "  ", QString());
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList{"48|Corvane|" + needed});
    QCOMPARE(t->platform.callsStartingWith("showModal"), QStringList());
    QCOMPARE(t->platform.callsStartingWith("writeSetting Profiles"), QStringList());
    QCOMPARE(t->platform.commandLines(), QStringList());
    QCOMPARE(stagingContents(t->platform), QStringList());
}

// A .pk3 alone without the readme inside has no place for it.
void BuilderTest::readmeThatGoesNowhereIsNotNeeded()
{
    fillAll();
    f->cOption1->setChecked(true);
    f->ReadmePK3->setChecked(false);
    // The readme slot is emptied completely. The build goes on with five copies and five deletes
    // and shows only the wait prompt.
    TestForm::fill(f->ReadmeFile, QString(), QString());
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    QCOMPARE(t->platform.messages(), QStringList{waitPrompt});
    QCOMPARE(t->platform.commandLines().size(), 1);
    QCOMPARE(t->platform.callsStartingWith("copyFile").size(), 5);
    QCOMPARE(t->platform.callsStartingWith("deleteFile C:\\").size(), 5);
}

void BuilderTest::vanishedSourceStopsTheBuild()
{
    fillAll();
    // The arena source is removed after the slots are filled. The jpg, aas, bsp and readme are
    // copied before the arena copy fails.
    QVERIFY(QFile::remove(src("q3dm99.arena")));
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();
    const QStringList messages = t->platform.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith("48|Corvane|The Arena File \"" + src("q3dm99.arena") + "\" could not be copied"),
             qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith("Nothing was packaged."));
    QCOMPARE(t->platform.commandLines(), QStringList());
    // The four copies made before it are gone again, and so are the folders.
    QCOMPARE(t->platform.callsStartingWith("deleteFile").size(), 4);
    QCOMPARE(stagingContents(t->platform), QStringList());
}

// Each forbidden character gets its own row in the short name. Other rows put a double quote into
// the save location, a slot's file name, or the readme's stored path.
void BuilderTest::unsafeInputIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("start");
    for (const char *bad : {"a?b", "a/b", "a\\b", "a:b", "a*b", "a\"b", "a<b", "a>b", "a|b"})
        QTest::newRow(bad) << "ShortName" << bad << "The Map Shortname \"" + QString(bad) + "\" contains the character";
    // A tab stands for the control characters, which get their own wording.
    QTest::newRow("control character") << "ShortName" << "a\tb" << "The Map Shortname \"a\tb\" contains a control character";
    QTest::newRow("quote in save location") << "SaveLocation" << "/tmp/x\"y/" << "The Save Location \"/tmp/x\"y/\"";
    QTest::newRow("quote in a file name") << "BSP" << "q3\"dm.bsp" << "The BSP File \"q3\"dm.bsp\" has a double";
    QTest::newRow("quote in the readme's folder") << "readmePath" << "/s\"rc/q3dm99.txt" << "The Readme file \"/s\"rc/q3dm99.txt\"";
}

void BuilderTest::unsafeInputIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, start);
    fillAll();
    // The readme's path lives in its slot's tag, since the visible text is only its name.
    if (field == "readmePath")
        setTag(f->ReadmeFile, value);
    else
        f->findChild<QLineEdit *>(field)->setText(value);
    f->CreateButton_Click();
    const QStringList messages = t->platform.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith("48|Corvane|" + start), qPrintable(messages[0]));
    // The input is refused before the compression dialog appears and before any copy.
    QCOMPARE(t->platform.callsStartingWith("showModal"), QStringList());
    QCOMPARE(t->platform.callsStartingWith("copyFile"), QStringList());
}

// "own slot": q3dm17 is stored in slot 3, so the profile goes to Prf3. "first free slot": q3dm20
// is stored nowhere, and slot 2 is the first still named "Profile 2", so it goes to Prf2. "all in
// use": nothing is written.
void BuilderTest::autosaveUsesTheStoredSlotNames_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("savedInto"); // empty: nowhere
    const QStringList mixed{"q3dm99", "Profile 2", "q3dm17", "Profile 4", "Profile 5"};
    QTest::newRow("own slot") << "q3dm17" << mixed << "Prf3";
    QTest::newRow("first free slot") << "q3dm20" << mixed << "Prf2";
    QTest::newRow("all in use") << "q3dm20" << QStringList{"a", "b", "c", "d", "e"} << "";
}

void BuilderTest::autosaveUsesTheStoredSlotNames()
{
    QFETCH(QString, shortName);
    QFETCH(QStringList, stored);
    QFETCH(QString, savedInto);
    // Names are stored straight into the fake's settings, bypassing the menu, so the menu captions
    // keep their defaults.
    for (int n = 1; n <= 5; ++n)
        t->platform.writeSetting("Profiles", slotKey(n) + "sname", stored[n - 1]);
    fillAll();
    f->ShortName->setText(shortName);
    f->chkAutosave->setChecked(true);
    // The menu captions still say every slot is free.
    QCOMPARE(f->prf1->text(), QString("Profile 1"));
    t->platform.answerModal([](QDialog &d) { chooseLevel(d, 1); });
    f->CreateButton_Click();

    QStringList names;
    for (int n = 1; n <= 5; ++n)
        names << t->platform.readSetting("Profiles", slotKey(n) + "sname", "?");
    // For "Prf3", mid(3) gives "3" and index 2, so only that slot's stored name becomes the short
    // name.
    QStringList expected = stored;
    if (!savedInto.isEmpty())
        expected[savedInto.mid(3).toInt() - 1] = shortName;
    QCOMPARE(names, expected);
    // The saved profile also holds the BSP's full source path under its BSPP key.
    if (!savedInto.isEmpty())
        QCOMPARE(t->platform.readSetting("Profiles", savedInto + "BSPP", "?"), src("q3dm99.bsp"));
    // The build goes on, silently, in every case.
    QCOMPARE(t->platform.messages(), QStringList({waitPrompt, success}));
}

// The slider always opens at 1. OK at 1 stores "1" and adds no switch, 0 gives "-0" and 2 gives
// "-9". Closing without OK keeps the previous tag and its switch, and adds none when no level was
// ever confirmed.
void BuilderTest::compressionDialog_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("action"); // slider position and OK; -1 closes without OK
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("switchText");
    QTest::newRow("OK at once after 2") << "2" << 1 << "1" << "zip.exe \"";
    QTest::newRow("OK at once after 0") << "0" << 1 << "1" << "zip.exe \"";
    QTest::newRow("Faster end") << "" << 0 << "0" << "zip.exe -0 \"";
    QTest::newRow("Slower end") << "1" << 2 << "2" << "zip.exe -9 \"";
    QTest::newRow("closed keeps 2") << "2" << -1 << "2" << "zip.exe -9 \"";
    QTest::newRow("closed keeps never-confirmed") << "" << -1 << "" << "zip.exe \"";
}

void BuilderTest::compressionDialog()
{
    QFETCH(QString, before);
    QFETCH(int, action);
    fillAll();
    setTag(f->CreateButton, before);
    t->platform.answerModal([action](QDialog &d) {
        auto &options = static_cast<CmpOptions &>(d);
        QCOMPARE(options.windowTitle(), QString("Compression Options"));
        QCOMPARE(options.Frame1->title(), QString("Compression Level"));
        QCOMPARE(options.Label2->text(), QString("Faster"));
        QCOMPARE(options.Label1->text(), QString("Slower "));
        QCOMPARE(options.Slider1->value(), 1); // a new dialog every build
        QCOMPARE(options.Slider1->minimum(), 0);
        QCOMPARE(options.Slider1->maximum(), 2);
        if (action >= 0)
            chooseLevel(d, action);
        else
            d.close();
    });
    f->CreateButton_Click();
    // QTEST compares the tag with this row's "after" column.
    QTEST(tagOf(f->CreateButton), "after");
    QFETCH(QString, switchText);
    QVERIFY2(t->platform.commandLines().value(0).contains(switchText), qPrintable(t->platform.commandLines().value(0)));
}

// DirExists looks inside the staging root whatever the case of the path. AddDirSep leaves a path
// that already ends in a backslash unchanged.
void BuilderTest::dirExists()
{
    QVERIFY(!f->DirExists("c:\\maps\\"));
    QVERIFY(QDir().mkpath(t->platform.stagingRoot() + "/maps"));
    QVERIFY(f->DirExists("c:\\maps\\"));
    QVERIFY(f->DirExists("C:\\MAPS\\"));
    QString path = "c:\\maps\\";
    Form1::AddDirSep(path);
    QCOMPARE(path, QString("c:\\maps\\"));
}

QTEST_MAIN(BuilderTest)
#include "tst_builder.moc"
