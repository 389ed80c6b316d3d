// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Platform.h"

#include <QString>

#include <vector>

namespace corvane {

// One thing a Create is about to make, noted before it makes it, so that a
// Corvane started after a crash can take it away again or put right what it
// stood for.
struct JournalStep {
    enum class Kind { Folder, Staged, Aside, Archiver };
    Kind kind;
    QString path;           // the folder, the staged copy, the set-aside copy; the archive the archiver writes
    QString other;          // the staged copy's source; the archive a set-aside copy stands for
    std::optional<FileStamp> stamp; // of that archive when it was set aside
    qint64 process = 0;     // the archiver's
};

// The journal of one Create: each step written through to the disk before
// it is taken, the whole journal removed when Create ends. Its text (one
// step a line) is read only by readJournal.
class CreateJournal {
public:
    explicit CreateJournal(Platform &platform)
        : m_platform(platform)
    {
    }
    ~CreateJournal();
    CreateJournal(const CreateJournal &) = delete;
    CreateJournal &operator=(const CreateJournal &) = delete;

    // False, with error set, when the step could not be noted.
    bool note(const JournalStep &step, QString *error);

private:
    Platform &m_platform;
    std::vector<JournalStep> m_steps;
};

QByteArray writeJournalText(const std::vector<JournalStep> &steps);
// The steps of a journal's text; a line cut short by a crash is left out.
std::vector<JournalStep> readJournal(const QByteArray &text);

} // namespace corvane
