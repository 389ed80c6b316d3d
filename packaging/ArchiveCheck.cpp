// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/ArchiveCheck.h"

#include <algorithm>

namespace corvane {

std::optional<QString> archiveProblem(const QString &shownPath, const std::optional<FileStamp> &before,
                                      const std::optional<FileStamp> &after, const ZipReport &report,
                                      const QStringList &expectedEntries, const QStringList &earlierEntries)
{
    // Every message shows the archive's path inside double quotes.
    const QString archive = QLatin1Char('"') + shownPath + QLatin1Char('"');
    // No stamp after the run means no file was found at the path.
    if (!after)
        return QStringLiteral("There is no archive at %1.").arg(archive);
    // This test runs only when a file existed beforehand. An identical stamp means the old archive
    // was left untouched and this run wrote nothing there.
    if (before && *before == *after)
        return QStringLiteral("%1 is the file that was there before the archiver started.").arg(archive);
    // Zip64 first: it is the real reason a zip64 archive reads oddly.
    if (report.zip64)
        return QStringLiteral("%1 needs zip64, which the game cannot read.").arg(archive);
    // A non-empty report problem means the archive as a whole could not be read, so its entries
    // are not looked at.
    if (!report.problem.isEmpty())
        return QStringLiteral("%1 cannot be read: %2.").arg(archive, report.problem);
    // Entries are checked in report order and the first bad one is reported.
    for (const ZipEntryReport &entry : report.entries) {
        // In the zip format, method 0 is stored and method 8 is deflated. The method is checked
        // before damage, so an entry with both faults reports its method.
        if (entry.method != 0 && entry.method != 8) {
            return QStringLiteral("The entry \"%1\" of %2 uses compression method %3; the game reads only stored "
                                  "and deflated entries.")
                .arg(entry.name, archive)
                .arg(entry.method);
        }
        if (!entry.problem.isEmpty())
            return QStringLiteral("The entry \"%1\" of %2 is damaged: %3.").arg(entry.name, archive, entry.problem);
    }
    // The game finds files whatever their letter case.
    for (const QString &expected : expectedEntries) {
        // Matching ignores case, so an expected "maps/mymap.bsp" is satisfied by an entry
        // "MAPS/MyMap.bsp".
        const bool held = std::any_of(report.entries.cbegin(), report.entries.cend(), [&](const ZipEntryReport &e) {
            return e.name.compare(expected, Qt::CaseInsensitive) == 0;
        });
        if (!held)
            return QStringLiteral("%1 does not hold the entry \"%2\".").arg(archive, expected);
    }
    // The archiver carries them over by their exact names.
    const QStringList names = report.names();
    // QStringList::contains compares case-sensitively here, so "Readme.txt" does not stand in for
    // an earlier "readme.txt".
    for (const QString &earlier : earlierEntries) {
        if (!names.contains(earlier))
            return QStringLiteral("%1 no longer holds the entry \"%2\" that it held before.").arg(archive, earlier);
    }
    // Returning nullopt means every check passed.
    return std::nullopt;
}

} // namespace corvane
