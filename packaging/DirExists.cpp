// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/DirExists.h"

#include "platform/Platform.h"

namespace corvane {

void AddDirSep(QString &path)
{
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
}

bool DirExists(Platform &platform, QString path)
{
    // Checks the folder with a trailing backslash, so "C:\maps" and "C:\maps\" ask the platform
    // about the same folder.
    AddDirSep(path);
    return platform.folderExists(path);
}

} // namespace corvane
