// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Platform.h"

#include <QLockFile>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace corvane {

// The journals of the running Corvanes, one file each in one folder, beside a
// lock that its Corvane holds while it runs. A journal whose lock nobody
// holds was left by a Corvane that ended without finishing it.
class JournalFolder {
public:
    explicit JournalFolder(const QString &folder);

    // Replaces this Corvane's journal durably; empty contents remove it.
    bool write(const QByteArray &contents, QString *error);
    // The journals that ended Corvanes left, each held for this one until it
    // is settled.
    std::vector<LeftJournal> left();
    // What is still to be done of a left journal; nothing left: it goes.
    void settle(const QString &id, const QByteArray &remaining);

private:
    QString pathOf(const QString &id, const char *suffix) const;
    bool replace(const QString &id, const QByteArray &contents, QString *error);

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    std::map<QString, std::unique_ptr<QLockFile>> m_held; // left journals, by id
};

} // namespace corvane
