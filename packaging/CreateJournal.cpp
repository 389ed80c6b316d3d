// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/CreateJournal.h"

#include <QList>

namespace corvane {

namespace {

struct KindName {
    JournalStep::Kind kind;
    const char *name;
};

// readJournal maps these names back to kinds, so each name must be unique and contain no blank or
// newline.
constexpr KindName kindNames[] = {{JournalStep::Kind::Folder, "folder"},
                                  {JournalStep::Kind::Staged, "staged"},
                                  {JournalStep::Kind::Aside, "aside"},
                                  {JournalStep::Kind::Archiver, "archiver"}};

// Percent-encoding turns blanks and newlines inside a path into %20 and %0A, so a path can never
// split a field or a line. An empty text gives an empty field, and the field count stays the same.
QByteArray field(const QString &text) { return text.toUtf8().toPercentEncoding(); }
QString text(const QByteArray &field) { return QString::fromUtf8(QByteArray::fromPercentEncoding(field)); }

} // namespace

CreateJournal::~CreateJournal()
{
    // Writing empty text stands for removing the journal. Its error is dropped, since a destructor
    // has nowhere to report it, and a Create that noted nothing leaves the journal alone.
    if (!m_steps.empty()) {
        QString error;
        m_platform.writeJournal({}, &error);
    }
}

bool CreateJournal::note(const JournalStep &step, QString *error)
{
    // Each note rewrites the whole journal from m_steps. A step whose write failed therefore stays
    // in memory and is written again with the next note.
    m_steps.push_back(step);
    return m_platform.writeJournal(writeJournalText(m_steps), error);
}

QByteArray writeJournalText(const std::vector<JournalStep> &steps)
{
    QByteArray out;
    for (const JournalStep &step : steps) {
        // The kind's name is found in the table, and a kind missing from it would write no name at
        // all.
        for (const KindName &kind : kindNames)
            if (kind.kind == step.kind)
                out += kind.name;
        // Without a stamp, a line has four fields: kind, path, other and process.
        out += ' ' + field(step.path) + ' ' + field(step.other) + ' ' + QByteArray::number(step.process);
        // A stamp adds size, modified time and changed time, for seven fields in all.
        if (step.stamp)
            out += ' ' + QByteArray::number(step.stamp->size) + ' ' + QByteArray::number(step.stamp->modifiedMs) +
                ' ' + QByteArray::number(step.stamp->changedMs);
        out += '\n';
    }
    return out;
}

std::vector<JournalStep> readJournal(const QByteArray &text)
{
    std::vector<JournalStep> steps;
    // For example, "a\nb\n" splits into "a", "b" and "", and only "a" and "b" are read.
    const QList<QByteArray> lines = text.split('\n');
    // The last piece follows the last newline: empty, or a line cut short.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        // A line with any other field count is skipped, and so is one whose kind name is unknown.
        if (fields.size() != 4 && fields.size() != 7)
            continue;
        const KindName *kind = nullptr;
        for (const KindName &candidate : kindNames)
            if (fields[0] == candidate.name)
                kind = &candidate;
        if (!kind)
            continue;
        // toLongLong gives 0 for a field that is not a number, so a garbled process id reads as 0.
        JournalStep step{kind->kind, corvane::text(fields[1]), corvane::text(fields[2]), std::nullopt,
                         fields[3].toLongLong()};
        // The stamp fields are read in the order writeJournalText writes them: size, modified
        // time, changed time.
        if (fields.size() == 7)
            step.stamp = FileStamp{fields[4].toLongLong(), fields[5].toLongLong(), fields[6].toLongLong()};
        steps.push_back(step);
    }
    return steps;
}

} // namespace corvane
