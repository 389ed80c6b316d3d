// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts a set-aside copy back over a package as Create does, and exits 0 only
// once that copy is durable; tests/powercut/powercut.sh cuts the power then.
// Usage: durable_copy <copy> <package>
#include "platform/DrivePaths.h"
#include "platform/LocalFileSystem.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const corvane::LocalFileSystem files{corvane::DrivePaths(QDir::tempPath())};
    QString error;
    if (!files.copyDurably(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "durable_copy: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
