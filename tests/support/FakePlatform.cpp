// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakePlatform.h"

#include "package/SlotFacts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QtTest/QTest>

namespace corvane {

namespace {

// Process whose whole outcome is fixed when it is launched: its start state and output come from
// the scripted ProcessOutcome, and waiting returns at once.
class FakeProcess : public LaunchedProcess {
public:
    // m_calls is a reference into the platform's log, so the platform must outlive the process.
    FakeProcess(ProcessOutcome outcome, QStringList &calls, QString commandLine)
        : m_outcome(std::move(outcome)), m_calls(calls), m_commandLine(std::move(commandLine)) {}
    bool started() const override { return m_outcome.started; }
    // When the start failed, the scripted output serves as the error text.
    QString startError() const override { return m_outcome.started ? QString() : m_outcome.output; }
    // A fixed id for a started process, 0 otherwise.
    qint64 taskId() const override { return m_outcome.started ? 4242 : 0; }
    ProcessOutcome waitForEnd(const QString &busyText) override
    {
        // Waiting is logged with its busy text among the other calls, then returns the scripted
        // outcome without blocking.
        m_calls << QStringLiteral("waitForEnd ") + busyText;
        return m_outcome;
    }

private:
    ProcessOutcome m_outcome;
    QStringList &m_calls;
    QString m_commandLine;
};

} // namespace

// m_settings is built from m_settingsFileName, so the name must be declared before it; the
// settings file lies under m_dir.
FakePlatform::FakePlatform()
    : m_settingsFileName(m_dir.filePath(QStringLiteral("config/Corvane.conf")))
    , m_settings(m_settingsFileName)
    , m_files(DrivePaths(m_dir.path(), stagingFolderNames()))
    , m_journals(journalFolder())
{
}

QStringList FakePlatform::callsStartingWith(const QString &prefix) const
{
    QStringList found;
    // The order of the log is kept.
    for (const QString &call : m_calls) {
        if (call.startsWith(prefix))
            found << call;
    }
    return found;
}

QStringList FakePlatform::messages() const
{
    QStringList found;
    // Dropping the 11 characters of "messageBox " leaves "flags|title|text".
    for (const QString &call : callsStartingWith(QStringLiteral("messageBox ")))
        found << call.mid(11);
    return found;
}

QStringList FakePlatform::commandLines() const
{
    QStringList found;
    // Dropping the 7 characters of "launch " leaves the command line.
    for (const QString &call : callsStartingWith(QStringLiteral("launch ")))
        found << call.mid(7);
    return found;
}

QString FakePlatform::makeFile(const QString &relativePath, const QByteArray &content) const
{
    // The path is taken relative to m_dir and its folders are made first.
    const QString path = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    // A failed or short write stops the run with qFatal instead of leaving a partial file.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

void FakePlatform::unexpectedDialog(const QString &what)
{
    // The dialog is kept in m_unexpected and the log, and qFail marks the test failed; the caller
    // still gets a fallback answer and carries on.
    m_unexpected << what;
    record(QStringLiteral("UNEXPECTED ") + what);
    QTest::qFail(qPrintable(QStringLiteral("no scripted answer for ") + what), __FILE__, __LINE__);
}

bool FakePlatform::writeSetting(const QString &section, const QString &key, const QString &value)
{
    record(QStringLiteral("writeSetting %1/%2=%3").arg(section, key, value));
    // The write is logged even when failSettingsWrites is set; then false comes back without
    // touching the file, so a test can drive writeAll's message.
    return !failSettingsWrites && m_settings.write(section, key, value);
}

QString FakePlatform::readSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    record(QStringLiteral("readSetting %1/%2").arg(section, key));
    // Reads are logged too, so a test can see which keys were consulted.
    return m_settings.read(section, key, defaultValue);
}

QString FakePlatform::settingsLocation() const
{
    // The path writeAll's failure message shows.
    return m_settingsFileName;
}

bool FakePlatform::copyFile(const QString &from, const QString &to, QString *error)
{
    // File calls are logged and then passed to m_files, so they act on real files under the fake's
    // folders.
    record(QStringLiteral("copyFile %1 -> %2").arg(from, to));
    return m_files.copyFile(from, to, error);
}

bool FakePlatform::putBack(const QString &copy, const QString &path, QString *error)
{
    record(QStringLiteral("putBack %1 -> %2").arg(copy, path));
    // Put back with copyDurably, the call durable_copy exercises.
    return m_files.copyDurably(copy, path, error);
}

bool FakePlatform::deleteFile(const QString &path)
{
    record(QStringLiteral("deleteFile ") + path);
    return m_files.deleteFile(path);
}

bool FakePlatform::makeFolder(const QString &path, QString *error)
{
    record(QStringLiteral("makeFolder ") + path);
    return m_files.makeFolder(path, error);
}

bool FakePlatform::removeEmptyFolder(const QString &path)
{
    record(QStringLiteral("removeEmptyFolder ") + path);
    return m_files.removeEmptyFolder(path);
}

bool FakePlatform::folderExists(const QString &path)
{
    record(QStringLiteral("folderExists ") + path);
    return m_files.folderExists(path);
}

bool FakePlatform::fileExists(const QString &path)
{
    record(QStringLiteral("fileExists ") + path);
    return m_files.fileExists(path);
}

std::optional<qint64> FakePlatform::fileLength(const QString &path)
{
    record(QStringLiteral("fileLength ") + path);
    // An absent length from m_files comes through as nullopt.
    return m_files.fileLength(path);
}

QString FakePlatform::programFolder() const
{
    // Returned as set, without logging.
    return programFolderPath;
}

QString FakePlatform::displayPath(const QString &path) const
{
    // Only formats a path, so it is not logged.
    return m_files.displayPath(path);
}

std::optional<FileStamp> FakePlatform::fileStamp(const QString &path)
{
    record(QStringLiteral("fileStamp ") + path);
    return m_files.fileStamp(path);
}

ZipReport FakePlatform::inspectZip(const QString &path)
{
    record(QStringLiteral("inspectZip ") + path);
    // Queued reports answer first, one per call in order, whatever the path.
    if (!m_zipReports.empty()) {
        const ZipReport report = m_zipReports.front();
        m_zipReports.pop_front();
        return report;
    }
    // Next, an archive written by writeArchive reports the entries its command line named, but
    // only while its file exists; otherwise m_files inspects the real file.
    const QString native = m_files.paths().resolve(path);
    if (m_archives.contains(native) && QFile::exists(native))
        return m_archives.value(native);
    return m_files.inspectZip(path);
}

ZipReport FakePlatform::listZip(const QString &path)
{
    record(QStringLiteral("listZip ") + path);
    // Unlike inspectZip, listing ignores the queued reports.
    const QString native = m_files.paths().resolve(path);
    if (m_archives.contains(native) && QFile::exists(native))
        return m_archives.value(native);
    return m_files.listZip(path);
}

std::optional<QString> FakePlatform::setAside(const QString &path, QString *error)
{
    record(QStringLiteral("setAside ") + path);
    // Either where the copy went, or nullopt with the error set.
    return m_files.setAside(path, error);
}

// The archive is the first quoted argument; each further one becomes an entry
// the way the real launcher and archiver name it.
void FakePlatform::writeArchive(const QString &commandLine)
{
    // Quoted arguments land at odd indices: tool -j "a.pk3" "x.bsp" splits into "tool -j ",
    // "a.pk3", " ", "x.bsp" and "", so the archive is at 1 and entries at 3, 5 and on.
    const QStringList quoted = commandLine.split(QLatin1Char('"'));
    // Fewer than three parts means the archive's quote never closes, and nothing is written.
    if (quoted.size() < 3)
        return;
    // Only the text before the first quote is searched for the option.
    const bool junkPaths = quoted.first().contains(QStringLiteral(" -j "));
    const QString archive = m_files.paths().resolve(quoted.at(1));
    ZipReport report;
    for (int i = 3; i < quoted.size(); i += 2) {
        const QString argument = quoted.at(i);
        // Without -j, a drive path keeps its path below the staging root; otherwise only the file
        // name stays, after backslashes become slashes, so "sub\x.bsp" gives "x.bsp".
        QString name = DrivePaths::isDrivePath(argument) && !junkPaths
            ? m_files.paths().relativeToStagingRoot(argument)
            : QFileInfo(QString(argument).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        // Every entry is reported as method 8 with no fault.
        report.entries << ZipEntryReport{name, 8, ZipFault::None, QString()};
    }
    QDir().mkpath(QFileInfo(archive).path());
    QFile file(archive);
    if (file.open(QIODevice::WriteOnly))
        file.write("stand-in archive " + QByteArray::number(++m_archivesWritten));
    // A second write to the same path replaces its report.
    m_archives.insert(archive, report);
}

// The journal is kept as the desktop keeps it, in the temporary folder; its
// writes are not recorded as calls.
bool FakePlatform::writeJournal(const QByteArray &contents, QString *error)
{
    return m_journals.write(contents, error);
}

std::vector<LeftJournal> FakePlatform::leftJournals() { return m_journals.left(); }

// Passed to m_journals like the other journal calls, unlogged.
void FakePlatform::settleJournal(const QString &id, const QByteArray &remaining)
{
    m_journals.settle(id, remaining);
}

// runningProcesses is filled by the test; this check is not logged.
bool FakePlatform::processRuns(qint64 id) { return runningProcesses.contains(id); }

void FakePlatform::endProcess(qint64 id)
{
    record(QStringLiteral("endProcess %1").arg(id));
    // With stubbornProcesses set the end is logged but the id stays, so processRuns keeps saying
    // it runs.
    if (!stubbornProcesses)
        runningProcesses.removeAll(id);
}

std::unique_ptr<LaunchedProcess> FakePlatform::launch(const QString &commandLine, WindowStyle style)
{
    record(QStringLiteral("launch ") + commandLine);
    Q_UNUSED(style);
    // Queued outcomes are used one per launch in order; when none is left this default is used.
    ProcessOutcome outcome{true, true, 0, QString()};
    if (!m_launches.empty()) {
        outcome = m_launches.front();
        m_launches.pop_front();
    }
    // The hook runs only for started processes and before the archive is written, so a test can
    // act at that moment.
    if (onLaunch && outcome.started)
        onLaunch(commandLine);
    // Only a succeeded outcome writes an archive, so a failed archiver writes none.
    if (outcome.succeeded())
        writeArchive(commandLine);
    return std::make_unique<FakeProcess>(outcome, m_calls, commandLine);
}

int FakePlatform::messageBox(const QString &text, int flags, const QString &title, const QString &details)
{
    // Logged as "messageBox flags|title|text", the form messages() strips; details go to a
    // separate line.
    record(QStringLiteral("messageBox %1|%2|%3").arg(QString::number(flags), title, text));
    if (!details.isEmpty())
        record(QStringLiteral("messageDetails ") + details);
    // Boxes that don't ask yes or no answer Ok without using a scripted answer, so only questions
    // need one.
    if (!asksYesNo(flags))
        return AnswerOk;
    // An unscripted question fails the test and answers No.
    if (m_answers.empty()) {
        unexpectedDialog(QStringLiteral("message box \"%1\"").arg(text));
        return AnswerNo;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<OpenFileResult> FakePlatform::openFile(const OpenFileRequest &request)
{
    record(QStringLiteral("openFile %1|%2|%3|%4|%5")
               .arg(request.title, request.filter, QString::number(request.flags),
                    request.cancelIsFailure ? QStringLiteral("cancel=failure") : QStringLiteral("cancel=ok"),
                    request.initialName));
    // Each dialog uses one scripted answer; a nullopt answer acts as a cancel.
    if (m_openFiles.empty()) {
        unexpectedDialog(QStringLiteral("Open-file dialog \"%1\"").arg(request.title));
        return std::nullopt;
    }
    const auto answer = m_openFiles.front();
    m_openFiles.pop_front();
    if (!answer)
        return std::nullopt;
    QString name = *answer;
    // The name is the text after the last slash or backslash; with neither, lastIndexOf gives -1
    // and the whole text stays, so "maps\dm1.bsp" gives "dm1.bsp".
    name = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    return OpenFileResult{*answer, name};
}

QString FakePlatform::browseForFolder(const QString &prompt, QWidget *owner)
{
    record(QStringLiteral("browseForFolder ") + prompt);
    Q_UNUSED(owner);
    // With no scripted folder the test fails and an empty path comes back.
    if (m_folders.empty()) {
        unexpectedDialog(QStringLiteral("folder browser \"%1\"").arg(prompt));
        return QString();
    }
    const QString answer = m_folders.front();
    m_folders.pop_front();
    return answer;
}

int FakePlatform::showModal(QDialog &dialog)
{
    record(QStringLiteral("showModal ") + dialog.objectName());
    // An unscripted dialog fails the test and is never shown.
    if (m_modals.empty()) {
        unexpectedDialog(QStringLiteral("dialog \"%1\"").arg(dialog.windowTitle()));
        return QDialog::Rejected;
    }
    auto script = std::move(m_modals.front());
    m_modals.pop_front();
    // Shown and events processed before the script runs, so it acts on a visible dialog.
    dialog.show();
    QCoreApplication::processEvents();
    script(dialog);
    // A script that leaves the dialog open gets it rejected, so the call ends as a closed modal
    // would.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

} // namespace corvane
