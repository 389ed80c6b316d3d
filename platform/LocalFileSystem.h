// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/DrivePaths.h"
#include "platform/Platform.h"

#include <QString>

#include <optional>

namespace corvane {

// File operations on this machine's file system, drive paths mapped.
class LocalFileSystem {
public:
    // Keeps its own copy of the paths, through which every method maps its path arguments.
    explicit LocalFileSystem(const DrivePaths &paths);

    const DrivePaths &paths() const { return m_paths; }

    // Writes under a temporary name that is renamed at the end, so a failure leaves the target as
    // it was; the source's permissions and modification date follow the copy.
    bool copyFile(const QString &from, const QString &to, QString *error) const;
    bool copyDurably(const QString &from, const QString &to, QString *error) const;
    bool deleteFile(const QString &path) const;
    bool makeFolder(const QString &path, QString *error) const;
    bool removeEmptyFolder(const QString &path) const;
    bool folderExists(const QString &path) const;
    bool fileExists(const QString &path) const;
    std::optional<qint64> fileLength(const QString &path) const;
    std::optional<FileStamp> fileStamp(const QString &path) const;
    ZipReport inspectZip(const QString &path) const;
    ZipReport listZip(const QString &path) const;
    // The copy goes to set-aside in the data folder, named after the file and this process's id,
    // with -2, -3 and so on added until the name is free.
    std::optional<QString> setAside(const QString &path, QString *error) const;
    QString displayPath(const QString &path) const;

private:
    DrivePaths m_paths;
};

} // namespace corvane
