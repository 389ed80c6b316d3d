// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drive paths, command-line splitting, the launcher and the file copy.
#include "platform/CommandLine.h"
#include "platform/DesktopPlatform.h"
#include "package/SlotFacts.h"
#include "platform/DrivePaths.h"
#include "platform/ProcessLauncher.h"
#include "platform/FileFilter.h"
#include "platform/LocalFileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace corvane;

namespace {

// Makes the parent folders first, because QFile opens no file in a folder that is missing. A
// failed open records the failure through QVERIFY, but that returns only from this helper, so the
// calling test carries on.
void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void drivePathsIgnoreLetterCase();
    void drivePathsStayOnTheirDrive();
    void splitCommandLine_data();
    void splitCommandLine();
    void launcherHandsRelativePathsAndWorkingFolder();
    void launcherRefusesAMissingProgram();
    void copyKeepsDateAndNeverHalfReplaces();
    void copyFailureSaysWhatTheSystemSaid();
    void qtNameFilter_data();
    void qtNameFilter();
    void processesAreSeenAndEnded();
    void createsWindowsBelongToTheMainWindow();
};

// Files under the staging root match without regard to letter case. A drive path resolves to the
// spelling already on disk, a name with no match keeps the spelling given (New.bsp shows this),
// and a trailing backslash is dropped.
void PlatformTest::drivePathsIgnoreLetterCase()
{
    QTemporaryDir dir;
    DrivePaths paths(dir.path(), stagingFolderNames());
    const QString root = dir.path() + "/drive_c";
    QCOMPARE(paths.stagingRoot(), root);
    // The file must exist for the case-insensitive match to find "maps" and "x.bsp".
    write(root + "/maps/x.bsp", "x");

    QCOMPARE(paths.resolve("C:\\MAPS\\x.bsp"), root + "/maps/x.bsp");
    QCOMPARE(paths.resolve("c:\\Maps\\X.BSP"), root + "/maps/x.bsp");
    QCOMPARE(paths.resolve("C:\\MAPS\\New.bsp"), root + "/maps/New.bsp");
    QCOMPARE(paths.resolve("c:\\scripts\\"), root + "/scripts");
    // A path that is no drive path comes back unchanged.
    QCOMPARE(paths.resolve("/home/me/x.bsp"), QString("/home/me/x.bsp"));
#ifdef Q_OS_WIN
    // Here the user's own files have drive paths as well.
    QCOMPARE(paths.resolve("C:\\"), QString("C:\\"));
    // On Windows only drive paths into the staging folders move to the staging root. The rest of
    // C: and other drives stay as given, and relativeToStagingRoot gives an empty string for them.
    QCOMPARE(paths.resolve("C:\\Users\\me\\maps\\x.bsp"), QString("C:\\Users\\me\\maps\\x.bsp"));
    QCOMPARE(paths.resolve("D:\\maps\\x.bsp"), QString("D:\\maps\\x.bsp"));
    QCOMPARE(paths.relativeToStagingRoot("C:\\Users\\me\\x.pk3"), QString());
#else
    // Elsewhere the bare drive root is the staging root itself, and another drive letter gets its
    // own drive_<letter> folder beside it: D:\out\a.pk3 becomes <dir>/drive_d/out/a.pk3.
    QCOMPARE(paths.resolve("C:\\"), root);
    QCOMPARE(paths.resolve("D:\\out\\a.pk3"), dir.path() + "/drive_d/out/a.pk3");
#endif
    // The relative form uses forward slashes and the case found on disk, so C:\MAPS\x.bsp gives
    // maps/x.bsp. A file at the drive root gives its bare name, and a path on another drive gives
    // an empty string.
    QCOMPARE(paths.relativeToStagingRoot("C:\\MAPS\\x.bsp"), QString("maps/x.bsp"));
    QCOMPARE(paths.relativeToStagingRoot("C:\\q3dm99.txt"), QString("q3dm99.txt"));
    QCOMPARE(paths.relativeToStagingRoot("D:\\x"), QString());
    QVERIFY(DrivePaths::isDrivePath("C:\\"));
    QVERIFY(!DrivePaths::isDrivePath("C:x"));
    QVERIFY(!DrivePaths::isDrivePath("/C:\\"));
}

// Any "." or ".." component makes resolve return an empty string, even one that would stay on the
// drive. LocalFileSystem then refuses to delete or create through such a path.
void PlatformTest::drivePathsStayOnTheirDrive()
{
    QTemporaryDir dir;
    DrivePaths paths(dir.path(), stagingFolderNames());
    QCOMPARE(paths.resolve("C:\\maps\\..\\..\\etc\\passwd"), QString());
    QCOMPARE(paths.resolve("C:\\maps\\.\\x"), QString());
    LocalFileSystem files(paths);
    QVERIFY(!files.deleteFile("C:\\maps\\..\\..\\secret"));
    QVERIFY(!files.makeFolder("C:\\maps\\..\\..\\outside", nullptr));
    // From drive_c/maps, two ".." steps would land on <dir>/outside, so that is where a wrongly
    // made folder would appear.
    QVERIFY(!QFileInfo::exists(dir.path() + "/outside"));
}

// Each row gives the line, the paths the existence check accepts, the program expected (empty when
// none is found) and the arguments expected.
void PlatformTest::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("programs"); // what exists
    QTest::addColumn<QString>("program");      // empty: nothing found
    QTest::addColumn<QStringList>("arguments");

    // Backslashes are not escapes: they stay in the program name and in quoted arguments. A run of
    // blanks separates like a single blank.
    QTest::newRow("quoted arguments, double blanks")
        << "/opt/p\\zip.exe -j  -9 \"/o/a b.zip\" \"C:\\MAPS\\x.bsp\"" << QStringList{"/opt/p\\zip.exe"}
        << "/opt/p\\zip.exe" << QStringList{"-j", "-9", "/o/a b.zip", "C:\\MAPS\\x.bsp"};
    QTest::newRow("program path with blanks")
        << "/home/my user/bin\\zip.exe -9 \"x\"" << QStringList{"/home/my user/bin\\zip.exe"}
        << "/home/my user/bin\\zip.exe" << QStringList{"-9", "x"};
    // With both /a b and /a b c present, the split stops at the first prefix that exists, so c and
    // d become arguments.
    QTest::newRow("shortest existing prefix wins")
        << "/a b c d" << QStringList{"/a b", "/a b c"} << "/a b" << QStringList{"c", "d"};
    QTest::newRow("quoted program") << "\"/my tools/zip\" -q" << QStringList{"/my tools/zip"} << "/my tools/zip"
                                    << QStringList{"-q"};
    QTest::newRow("no such program") << "/nowhere/zip.exe -9 x" << QStringList{} << "" << QStringList{};
    // Quotes only group: a"b c"d glues into the one argument "ab cd", and "" yields an empty
    // argument rather than none.
    QTest::newRow("quotes glue pieces") << "/p a\"b c\"d \"\"" << QStringList{"/p"} << "/p"
                                        << QStringList{"ab cd", ""};
    // A line of blanks yields no program, even though the check would accept "   ".
    QTest::newRow("nothing") << "   " << QStringList{"   "} << "" << QStringList{};
}

void PlatformTest::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, programs);
    QFETCH(QString, program);
    // The lambda stands in for a file-existence check. The result is an optional that is empty
    // when no prefix of the line names an existing program.
    const auto split = corvane::splitCommandLine(line, [&](const QString &p) { return programs.contains(p); });
    QCOMPARE(split.has_value(), !program.isEmpty());
    if (split) {
        QCOMPARE(split->program, program);
        // QTEST reads the arguments column directly, so that column needs no QFETCH.
        QTEST(split->arguments, "arguments");
    }
}

void PlatformTest::launcherHandsRelativePathsAndWorkingFolder()
{
    QTemporaryDir dir;
    // The script stands in for the archiver. It prints its working folder and then each argument
    // in brackets, one per line, so the output shows exactly what the launcher passed.
    write(dir.filePath("my tools/zip.exe"), "#!/bin/sh\npwd\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
    // Only the owner may read and run the script; without ExeOwner the launch would be refused as
    // in the next test.
    QFile::setPermissions(dir.filePath("my tools/zip.exe"), QFile::ReadOwner | QFile::ExeOwner);
    write(dir.filePath("data/drive_c/Maps/q3.bsp"), "x");
    DesktopPlatform platform({dir.filePath("conf.ini"), dir.filePath("data"), dir.filePath("my tools")});

    // The expected output traces each piece. The working folder is the staging root data/drive_c.
    // C:\MAPS\q3.bsp becomes Maps/q3.bsp, relative and in the case on disk. C:\x.txt becomes x.txt
    // although no such file exists. C:\-r.txt becomes ./-r.txt, so it cannot read as an option.
    // And a;b$(id) arrives as one literal argument, so no shell expands it.
    auto process = platform.launch(platform.programFolder() + "\\zip.exe -j  -9 \"/o/a b.pk3\" \"C:\\MAPS\\q3.bsp\" "
                                                              "\"C:\\x.txt\" \"C:\\-r.txt\" \"a;b$(id)\"",
                                   WindowStyle::NormalFocus);
    QVERIFY(process->started());
    QVERIFY(process->taskId() != 0);
    const ProcessOutcome outcome = process->waitForEnd("test");
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.output, dir.filePath("data/drive_c") + "\n[-j]\n[-9]\n[/o/a b.pk3]\n[Maps/q3.bsp]\n[x.txt]\n[./-r.txt]\n"
                                                          "[a;b$(id)]\n");

    // A program folder given relative to here still names the same program,
    // although the program runs in the staging root.
    const QString relative = QDir::current().relativeFilePath(dir.filePath("my tools"));
    auto again = platform.launch(relative + "\\zip.exe -q", WindowStyle::NormalFocus);
    QVERIFY(again->started());
    QVERIFY(again->waitForEnd("test").succeeded());
}

// Two lines must not start: a program that exists but has no execute permission, and one in a
// folder that does not exist. Each gives task id 0 and an outcome that is not a success.
void PlatformTest::launcherRefusesAMissingProgram()
{
    QTemporaryDir dir;
    write(dir.filePath("tools/zip.exe"), "not executable");
    DesktopPlatform platform({dir.filePath("conf.ini"), dir.filePath("data"), dir.filePath("tools")});
    for (const QString &line : {dir.filePath("tools") + "\\zip.exe -9 \"x\"", dir.filePath("none") + "\\zip.exe"}) {
        auto process = platform.launch(line, WindowStyle::NormalFocus);
        QVERIFY(!process->started());
        QCOMPARE(process->taskId(), qint64(0));
        QVERIFY(!process->waitForEnd("test").succeeded());
    }
}

// A write the file system refuses is reported in the system's words (here
// the file size limit; a full disk says "No space left on device").
void PlatformTest::copyFailureSaysWhatTheSystemSaid()
{
#ifndef Q_OS_UNIX
    // File size limits are a POSIX feature, so other systems skip this test.
    QSKIP("needs a file size limit");
#else
    QTemporaryDir dir;
    LocalFileSystem files{DrivePaths(dir.path(), stagingFolderNames())};
    const QString source = dir.filePath("src/big.bsp");
    // The source is 64 KiB, well over the 4096-byte limit set below, so the copy must fail
    // part-way through writing.
    write(source, QByteArray(64 * 1024, 'b'));
    QVERIFY(files.makeFolder("C:\\maps", nullptr));
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    // Only the soft limit drops, and an unprivileged process may raise that again, so the old
    // limit can be restored afterwards.
    limited.rlim_cur = 4096;
    // Writing past the limit sends SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write fails with EFBIG instead, so the signal must be ignored before the limit
    // is lowered.
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool copied = files.copyFile(source, "C:\\maps\\big.bsp", &error);
    // The limit and the signal go back before any check, because a failing QVERIFY returns at once
    // and would leave the process limited for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    QVERIFY(!copied);
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The failed copy leaves no partial target behind.
    QVERIFY(!files.fileExists("C:\\maps\\big.bsp"));
#endif
}

// The target is named C:\MAPS although the folder was made as C:\maps, and the copy still lands in
// the existing drive_c/maps.
void PlatformTest::copyKeepsDateAndNeverHalfReplaces()
{
    QTemporaryDir dir;
    LocalFileSystem files{DrivePaths(dir.path(), stagingFolderNames())};
    const QString source = dir.filePath("src/a.bsp");
    write(source, "new content");
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(source);
        // setFileTime works only on an open file, and Append opens it without truncating the
        // content.
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(files.makeFolder("C:\\maps", nullptr));
    QString error;
    QVERIFY(files.copyFile(source, "C:\\MAPS\\a.bsp", &error));
    const QString target = dir.filePath("drive_c/maps/a.bsp");
    // The times are compared in whole seconds, so the file system's sub-second precision cannot
    // matter.
    QCOMPARE(QFileInfo(target).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QVERIFY(files.fileExists("c:\\maps\\A.BSP"));
    // 11 is the length of "new content".
    QCOMPARE(files.fileLength("C:\\maps\\a.bsp"), std::optional<qint64>(11));

    // A missing source leaves the old target as it was.
    QVERIFY(!files.copyFile(dir.filePath("src/none.bsp"), "C:\\maps\\a.bsp", &error));
    QCOMPARE(error, QString("the file does not exist"));
    QFile check(target);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("new content"));
    check.close(); // Windows deletes no file that is open
    // removeEmptyFolder refuses while a.bsp is inside and succeeds once it is deleted.
    QVERIFY(!files.removeEmptyFolder("C:\\maps"));
    QVERIFY(files.deleteFile("C:\\maps\\a.bsp"));
    QVERIFY(files.removeEmptyFolder("C:\\maps"));
    // An empty path has no length at all, not a length of zero.
    QVERIFY(!files.fileLength("").has_value());
}

void PlatformTest::qtNameFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // A filter in "description|patterns" form becomes "description (patterns)" with semicolons
    // turned into blanks. The description keeps its own parentheses, so the patterns show twice. A
    // filter without a bar passes through unchanged.
    QTest::newRow("one pattern") << "Map BSP Files (*.bsp)|*.bsp" << "Map BSP Files (*.bsp) (*.bsp)";
    QTest::newRow("two patterns") << "Levelshots (*.tga;*.jpg)|*.tga;*.jpg" << "Levelshots (*.tga;*.jpg) (*.tga *.jpg)";
    QTest::newRow("no bar") << "All (*)" << "All (*)";
}

void PlatformTest::qtNameFilter()
{
    QFETCH(QString, filter);
    QTEST(toQtNameFilter(filter), "expected");
}

// What a start after a crash asks of the processes a Create left.
void PlatformTest::processesAreSeenAndEnded()
{
    // The test process itself must count as running.
    QVERIFY(processIdRuns(QCoreApplication::applicationPid()));
    QProcess ended;
    ended.start(QStringLiteral(CORVANE_BINARY_DIR "/zip.exe"), {"-h"});
    QVERIFY(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    // Once the finished process has been waited for, its id no longer counts as running.
    QVERIFY(ended.waitForFinished());
    QVERIFY(!processIdRuns(endedId));

    QProcess waiting;
#ifdef Q_OS_WIN
    waiting.start("cmd.exe", {"/c", "pause"});
#else
    waiting.start("sleep", {"60"});
#endif
    QVERIFY(waiting.waitForStarted());
    QVERIFY(processIdRuns(waiting.processId()));
    // The check follows at once, so endProcessId must leave the process no longer seen as running
    // by the time it returns.
    endProcessId(waiting.processId());
    QVERIFY(!processIdRuns(waiting.processId()));
    // Collects the ended process before the QProcess is destroyed.
    waiting.waitForFinished();
}

// Every window Create opens has the main window (or the dialog above it) for
// its transient parent, whatever window is active: a compositor then keeps
// it on top and gives it the keys.
void PlatformTest::createsWindowsBelongToTheMainWindow()
{
    QTemporaryDir dir;
    DesktopPlatform platform({dir.filePath("Corvane.conf"), dir.filePath("data"), {}, {}});
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This widget is made active so the test shows that the transient parent is the main window,
    // not whichever window is active.
    QWidget elsewhere; // what another program's window would be to us
    elsewhere.show();
    elsewhere.activateWindow();

    // From a timer, as Qt's own tests do: the dialog on top, once it is up.
    QStringList owners;
    QTimer poll;
    // The timer fires inside the event loops in which messageBox, showModal and waitForEnd block.
    // Each tick records the top modal dialog's class and owner, then closes it, and that closing
    // is what lets each blocking call return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Ticks that come before a dialog is up, or before it has a native window, do nothing.
        if (!modal || !modal->windowHandle())
            return;
        const QWindow *parent = modal->windowHandle()->transientParent();
        owners << modal->metaObject()->className() +
                QString(parent == window.windowHandle() ? " on the main window" : " on another window");
        // A progress dialog is stopped through its button; any other modal dialog is rejected.
        if (auto *progress = qobject_cast<QProgressDialog *>(modal))
            progress->findChild<QPushButton *>()->click(); // Stop
        else
            static_cast<QDialog *>(modal)->reject();
    });
    poll.start(20);
    platform.messageBox("Please press OK when the archiver has finished processing files.", FlagsInformation,
                        "Corvane", {});
    QDialog options; // as Create makes the Compression Options dialog: no parent of its own
    platform.showModal(options);
#ifndef Q_OS_WIN
    // sleep 30 runs long enough for waitForEnd to show its progress dialog, which the poll then
    // records and stops.
    const auto process = platform.launch("/bin/sleep 30", WindowStyle::NormalFocus);
    process->waitForEnd("Waiting for the archiver to finish q3dm99.pk3...");
#endif
    poll.stop();
    QStringList wanted{"QMessageBox on the main window", "QDialog on the main window"};
#ifndef Q_OS_WIN
    wanted << "QProgressDialog on the main window";
#endif
    // Each dialog is closed on the tick that records it, so each appears once, in the order the
    // calls were made.
    QCOMPARE(owners, wanted);
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
