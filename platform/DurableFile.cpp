// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DurableFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvane {

#ifdef Q_OS_WIN

// NTFS logs a rename with the file's own metadata, which flushing the file
// writes through.
bool makeDurable(const QString &nativePath)
{
    // CreateFileW needs an absolute path with backslashes.
    const std::wstring path = QDir::toNativeSeparators(QFileInfo(nativePath).absoluteFilePath()).toStdWString();
    // Write access is needed for FlushFileBuffers; every share mode is allowed so that handles
    // others hold open do not make the open fail.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(file);
    CloseHandle(file);
    return flushed;
}

#else

namespace {

bool syncPath(const QString &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any process launched meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool makeDurable(const QString &nativePath)
{
    const QFileInfo info(nativePath);
    // The file is synced first and then its folder, whose fsync makes the name entry durable; the
    // folder is not synced when the file fails.
    return syncPath(info.absoluteFilePath(), O_RDONLY) && syncPath(info.absolutePath(), O_RDONLY | O_DIRECTORY);
}

#endif

} // namespace corvane
