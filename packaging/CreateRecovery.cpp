// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/CreateRecovery.h"

#include "packaging/ArchiveCheck.h"
#include "packaging/CommandLines.h"
#include "packaging/CreateJournal.h"
#include "platform/Product.h"

#include <QStringList>

namespace corvane {

namespace {

// Undoes journal steps through the platform and gathers a readable line for each thing it put
// right in m_done; one instance serves every left journal, so a single message can cover them all.
class Recovery {
public:
    explicit Recovery(Platform &platform)
        : m_platform(platform)
    {
    }

    // What is still to be done of the steps, newest first undone.
    std::vector<JournalStep> undo(const std::vector<JournalStep> &steps)
    {
        // Built front-insert so the steps kept stay in journal order: for [Folder, Staged,
        // Archiver] where only the archiver survives, remaining is [Archiver].
        std::vector<JournalStep> remaining;
        // Walks newest first, so the archiver and staged copies are dealt with before the folders
        // that hold them are tried.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            // A false step is kept for the next start; every other step is dropped, even when its
            // file could not be deleted.
            if (!undoStep(*step))
                remaining.insert(remaining.begin(), *step);
        }
        return remaining;
    }

    const QStringList &done() const { return m_done; }

private:
    // Quotes the display form of the path for the messages.
    QString shown(const QString &path) const { return QLatin1Char('"') + m_platform.displayPath(path) + QLatin1Char('"'); }

    // False when the step must wait for a later start.
    bool undoStep(const JournalStep &step)
    {
        switch (step.kind) {
        case JournalStep::Kind::Archiver: {
            // The unfinished file's name comes from the archive path together with the archiver's
            // process id, so it matches only that run.
            const QString unfinished = archiverTemporaryFile(step.path, step.process);
            // With no unfinished file the process is neither checked nor ended.
            if (!m_platform.fileExists(unfinished))
                return true;
            // Only that archiver writes this file; while it runs, it works for
            // a Create that is gone, which it would never finish.
            if (m_platform.processRuns(step.process)) {
                m_platform.endProcess(step.process);
                // Still running after being ended: the file is left alone and the step waits for a
                // later start.
                if (m_platform.processRuns(step.process))
                    return false;
                m_done << QStringLiteral("ended the archiver it had started");
            }
            // Checked again because the file may be gone once the archiver has ended; a failed
            // delete is not reported, and the step still counts as done.
            if (m_platform.fileExists(unfinished) && m_platform.deleteFile(unfinished))
                m_done << QStringLiteral("removed the archiver's unfinished file %1").arg(shown(unfinished));
            return true;
        }
        case JournalStep::Kind::Staged: {
            // A copy keeps its source's size and date; anything else there
            // is not this Create's and stays.
            const std::optional<FileStamp> copy = m_platform.fileStamp(step.path);
            const std::optional<FileStamp> source = m_platform.fileStamp(step.other);
            // A missing stamp on either side, or any difference in size or date, keeps the file.
            if (copy && source && copy->size == source->size && copy->modifiedMs == source->modifiedMs &&
                m_platform.deleteFile(step.path))
                m_done << QStringLiteral("removed the staged copy %1").arg(shown(step.path));
            return true;
        }
        case JournalStep::Kind::Folder:
            // Only an empty folder goes, so one that still holds files stays; the step is dropped
            // either way.
            if (m_platform.folderExists(step.path) && m_platform.removeEmptyFolder(step.path))
                m_done << QStringLiteral("removed the staging folder %1").arg(shown(step.path));
            return true;
        case JournalStep::Kind::Aside:
            return settleCopy(step);
        }
        // Any kind not handled above counts as done.
        return true;
    }

    bool settleCopy(const JournalStep &step)
    {
        // With the copy gone there is nothing to put back or remove.
        if (!m_platform.fileExists(step.path))
            return true;
        const std::optional<FileStamp> now = m_platform.fileStamp(step.other);
        // The archive counts as whole when its stamp still equals the one noted before that
        // Create, or when it passes the archive check with no expected entries; a missing archive
        // is never whole.
        const bool whole = now && (now == step.stamp ||
                                   !archiveProblem(m_platform.displayPath(step.other), std::nullopt, now,
                                                   m_platform.inspectZip(step.other), {}, {}));
        if (!whole) {
            QString error;
            // A failed put-back keeps both the copy and the step, so the next start tries again.
            if (!m_platform.putBack(step.path, step.other, &error)) {
                m_done << QStringLiteral("could not put back %1 (%2); its copy is kept as %3")
                              .arg(shown(step.other), error, shown(step.path));
                return false;
            }
            m_done << QStringLiteral("put back %1 as it was before that Create").arg(shown(step.other));
        }
        // The copy is dropped once the archive is whole or put back; a failed delete here is not
        // reported.
        m_platform.deleteFile(step.path);
        return true;
    }

    Platform &m_platform;
    QStringList m_done;
};

} // namespace

void recoverEndedCreates(Platform &platform)
{
    Recovery recovery(platform);
    // Each journal is rewritten with only the steps still to be done.
    for (const LeftJournal &journal : platform.leftJournals()) {
        const std::vector<JournalStep> remaining = recovery.undo(readJournal(journal.contents));
        platform.settleJournal(journal.id, writeJournalText(remaining));
    }
    // No message unless some step was put right or a put-back failed.
    if (recovery.done().isEmpty())
        return;
    // The lines are joined as a dash list, each ending in ";", with "." after the last.
    platform.messageBox(QStringLiteral("Corvane was ended in the middle of creating a package. It has put right "
                                       "what that Create left:\n- %1.")
                            .arg(recovery.done().join(QStringLiteral(";\n- "))),
                        FlagsInformation, productName());
}

} // namespace corvane
