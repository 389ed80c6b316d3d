// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DesktopPlatform.h"

#include "platform/OpenFileDialog.h"
#include "platform/OwnerWindow.h"
#include "platform/ProcessLauncher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace corvane {

namespace {

// The location follows the application and organisation names set on the application object, so
// they decide where the data folder lies.
QString defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// Only the icon part of flags is looked at; MessageIcon::None, like any value the switch does not
// return for, shows no icon.
QMessageBox::Icon iconFor(int flags)
{
    switch (messageIcon(flags)) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// m_journals is built from m_files, so m_files must stay declared before it; the journals go in
// "journal" below the cleaned data folder.
DesktopPlatform::DesktopPlatform(const DesktopPlatformConfig &config)
    : m_settings(config.settingsFile)
    , m_files(DrivePaths(config.dataFolder.isEmpty() ? defaultDataFolder() : config.dataFolder, config.stagingFolders))
    , m_journals(m_files.paths().dataFolder() + QLatin1String("/journal"))
    , m_programFolder(config.programFolder)
{
}

bool DesktopPlatform::writeSetting(const QString &section, const QString &key, const QString &value)
{
    return m_settings.write(section, key, value);
}

QString DesktopPlatform::readSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return m_settings.read(section, key, defaultValue);
}

QString DesktopPlatform::settingsLocation() const
{
    return m_settings.location();
}

bool DesktopPlatform::copyFile(const QString &from, const QString &to, QString *error)
{
    return m_files.copyFile(from, to, error);
}

bool DesktopPlatform::putBack(const QString &copy, const QString &path, QString *error)
{
    // Putting a copy back goes through copyDurably, not copyFile, so the restored file is written
    // the durable way.
    return m_files.copyDurably(copy, path, error);
}

bool DesktopPlatform::deleteFile(const QString &path)
{
    return m_files.deleteFile(path);
}

bool DesktopPlatform::makeFolder(const QString &path, QString *error)
{
    return m_files.makeFolder(path, error);
}

bool DesktopPlatform::removeEmptyFolder(const QString &path)
{
    return m_files.removeEmptyFolder(path);
}

bool DesktopPlatform::folderExists(const QString &path)
{
    return m_files.folderExists(path);
}

bool DesktopPlatform::fileExists(const QString &path)
{
    return m_files.fileExists(path);
}

std::optional<qint64> DesktopPlatform::fileLength(const QString &path)
{
    return m_files.fileLength(path);
}

QString DesktopPlatform::programFolder() const
{
    // An empty configured folder falls back to the executable's folder; cleanPath removes doubled
    // separators and "." parts in either case.
    const QString folder = m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    return QDir::cleanPath(folder);
}

std::optional<FileStamp> DesktopPlatform::fileStamp(const QString &path)
{
    return m_files.fileStamp(path);
}

ZipReport DesktopPlatform::inspectZip(const QString &path)
{
    return m_files.inspectZip(path);
}

ZipReport DesktopPlatform::listZip(const QString &path)
{
    return m_files.listZip(path);
}

std::optional<QString> DesktopPlatform::setAside(const QString &path, QString *error)
{
    return m_files.setAside(path, error);
}

QString DesktopPlatform::displayPath(const QString &path) const
{
    return m_files.displayPath(path);
}

bool DesktopPlatform::writeJournal(const QByteArray &contents, QString *error)
{
    return m_journals.write(contents, error);
}

// Each journal returned stays locked for this process until settleJournal is called for it with
// nothing remaining.
std::vector<LeftJournal> DesktopPlatform::leftJournals() { return m_journals.left(); }

void DesktopPlatform::settleJournal(const QString &id, const QByteArray &remaining)
{
    m_journals.settle(id, remaining);
}

bool DesktopPlatform::processRuns(qint64 id) { return processIdRuns(id); }

void DesktopPlatform::endProcess(qint64 id) { endProcessId(id); }

std::unique_ptr<LaunchedProcess> DesktopPlatform::launch(const QString &commandLine, WindowStyle style)
{
    // The drive paths are handed on, so the launched command line is read against the same drive
    // folders as the file calls.
    return launchCommandLine(commandLine, m_files.paths(), style);
}

int DesktopPlatform::messageBox(const QString &text, int flags, const QString &title, const QString &details)
{
    // The box starts with no buttons and is owned by the main window; the buttons follow from
    // flags below.
    QMessageBox box(iconFor(flags), title, text, QMessageBox::NoButton, ownerWindow());
    const bool yesNo = asksYesNo(flags);
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default, so pressing Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    if (!details.isEmpty())
        box.setDetailedText(details);
    // exec returns the pressed standard button; in a yes/no box anything but Yes, closing the box
    // included, counts as No.
    const int answer = box.exec();
    if (yesNo)
        return answer == QMessageBox::Yes ? AnswerYes : AnswerNo;
    // A box without yes/no always reports AnswerOk, however it was closed.
    return AnswerOk;
}

std::optional<OpenFileResult> DesktopPlatform::openFile(const OpenFileRequest &request)
{
    QFileDialog dialog(ownerWindow());
    prepareOpenFileDialog(dialog, request);
    // A cancelled dialog, or one accepted with nothing chosen, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Only the first chosen file is used; the result carries its native path and its bare name.
    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return OpenFileResult{path, QFileInfo(path).fileName()};
}

QString DesktopPlatform::browseForFolder(const QString &prompt, QWidget *owner)
{
    // The search starts in the home folder; a cancelled choice gives an empty string, which stays
    // empty after toNativeSeparators.
    const QString folder =
        QFileDialog::getExistingDirectory(owner, prompt, QDir::homePath(), QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(folder);
}

int DesktopPlatform::showModal(QDialog &dialog)
{
    // Only a dialog without a parent is given the owner window; passing its own flags keeps it a
    // window, since setParent with a parent alone would reset the flags and make it a child
    // widget.
    if (!dialog.parentWidget())
        dialog.setParent(ownerWindow(), dialog.windowFlags());
    return dialog.exec();
}

} // namespace corvane
