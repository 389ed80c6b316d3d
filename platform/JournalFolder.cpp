// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/JournalFolder.h"

#include "platform/DurableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace corvane {

// The id is this process's id, so its files are "<pid>.journal" and "<pid>.lock".
JournalFolder::JournalFolder(const QString &folder)
    : m_folder(folder)
    , m_id(QString::number(QCoreApplication::applicationPid()))
{
}

QString JournalFolder::pathOf(const QString &id, const char *suffix) const
{
    return m_folder + QLatin1Char('/') + id + QLatin1String(suffix);
}

bool JournalFolder::write(const QByteArray &contents, QString *error)
{
    // Nothing is made on disk until the first write, when the folder and this process's lock come
    // into being.
    if (!m_lock) {
        // Taken with the first entry, held while this Corvane runs.
        if (!QDir().mkpath(m_folder)) {
            *error = QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        auto lock = std::make_unique<QLockFile>(pathOf(m_id, ".lock"));
        // With a stale lock time of 0, age never makes a lock stale; only a lock whose process has
        // ended can be taken over.
        lock->setStaleLockTime(0);
        if (!lock->tryLock()) {
            *error = QStringLiteral("its lock %1 cannot be taken").arg(QDir::toNativeSeparators(lock->fileName()));
            return false;
        }
        m_lock = std::move(lock);
    }
    // Each write replaces the whole journal rather than adding to it.
    return replace(m_id, contents, error);
}

bool JournalFolder::replace(const QString &id, const QByteArray &contents, QString *error)
{
    const QString path = pathOf(id, ".journal");
    // Empty contents remove the journal; a failed removal is not reported.
    if (contents.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    QSaveFile file(path);
    // QSaveFile writes a temporary file and renames it on commit, so a reader finds either the
    // whole old journal or the whole new one; makeDurable then syncs it.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit() ||
        !makeDurable(path)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

std::vector<LeftJournal> JournalFolder::left()
{
    std::vector<LeftJournal> found;
    const QStringList names = QDir(m_folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // The id is the file name without ".journal".
        const QString id = name.chopped(int(qstrlen(".journal")));
        // This process's own journal is never reported as left.
        if (id == m_id)
            continue;
        // An id held since an earlier call is not locked again, so a journal not yet settled is
        // returned by every call.
        if (!m_held.count(id)) {
            // A lock its Corvane still holds is not stale, and is not taken.
            auto lock = std::make_unique<QLockFile>(pathOf(id, ".lock"));
            lock->setStaleLockTime(0);
            // A journal whose lock another running process holds is skipped.
            if (!lock->tryLock())
                continue;
            m_held[id] = std::move(lock);
        }
        QFile file(pathOf(id, ".journal"));
        // A journal that cannot be read is left out, but its lock stays held.
        if (file.open(QIODevice::ReadOnly))
            found.push_back({id, file.readAll()});
    }
    return found;
}

void JournalFolder::settle(const QString &id, const QByteArray &remaining)
{
    QString error;
    // A failure to write or remove the journal is ignored here.
    replace(id, remaining, &error);
    if (remaining.isEmpty())
        m_held.erase(id); // unlocks, and so removes, its lock
}

} // namespace corvane
