// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/CommandLines.h"

namespace corvane {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString compressionSwitch(const QString &level)
{
    // Any other text, such as "1" or an empty string, gives a single blank and no level switch.
    if (level == QLatin1String("0"))
        return QStringLiteral(" -0 ");
    if (level == QLatin1String("2"))
        return QStringLiteral(" -9 ");
    return QStringLiteral(" ");
}

QString firstCommandLine(const ArchiverInputs &in)
{
    // The save location is joined straight to the short name, so it must end in a separator. For
    // example, folder "D:\Corvane", switch " -9 ", "E:\out\" and "mymap" start the line as
    // D:\Corvane\zip.exe -9 "E:\out\mymap.pk3".
    QString line = in.programFolder + QStringLiteral("\\zip.exe") + in.compression
        + quoted(in.saveLocation + in.shortName + QStringLiteral(".pk3"));
    for (const StagedCopy &copy : in.staged) {
        // Only the readme can be left off. Every other staged copy is added, quoted, in the order
        // it was staged.
        if (copy.slot == Slot::ReadmeFile && !in.readmeInPackage)
            continue;
        line += QLatin1Char(' ') + quoted(copy.path);
    }
    return line;
}

QString secondCommandLine(const ArchiverInputs &in)
{
    // The -j switch stores only file names without their folders, so the .zip holds the .pk3 and
    // the readme side by side.
    return in.programFolder + QStringLiteral("\\zip.exe -j ") + in.compression
        + quoted(in.saveLocation + in.shortName + QStringLiteral(".zip")) + QLatin1Char(' ')
        + quoted(in.saveLocation + in.shortName + QStringLiteral(".pk3")) + QLatin1Char(' ') + quoted(in.readmePath);
}

// zip.exe's own rule (archiver/zip_temporary_name.h).
QString archiverTemporaryFile(const QString &archivePath, qint64 archiverTaskId)
{
    // For example, "E:\out\mymap.pk3" with task 412 gives "E:\out\mymap.pk3.zi412.tmp".
    return archivePath + QStringLiteral(".zi%1.tmp").arg(archiverTaskId);
}

} // namespace corvane
