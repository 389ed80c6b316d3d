// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CommandLine.h"

namespace corvane {

namespace {

// Only space and tab separate arguments, so any other whitespace, a newline included, stays inside
// an argument.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QStringList splitArguments(const QString &text)
{
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool haveArgument = false;
    for (const QChar c : text) {
        // A quote only toggles grouping and is dropped, but it still marks an argument as begun,
        // so `a "b c" ""` gives "a", "b c" and one empty argument.
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            haveArgument = true;
        } else if (isBlank(c) && !inQuotes) {
            // A run of several blanks ends at most one argument, because haveArgument is false
            // again after the first blank.
            if (haveArgument)
                arguments << current;
            current.clear();
            haveArgument = false;
        } else {
            current += c;
            haveArgument = true;
        }
    }
    if (haveArgument)
        arguments << current;
    return arguments;
}

std::optional<SplitCommand> splitCommandLine(const QString &commandLine,
                                             const std::function<bool(const QString &)> &isProgram)
{
    int start = 0;
    // Leading blanks are skipped; a line that is empty or all blanks has no program.
    while (start < commandLine.size() && isBlank(commandLine.at(start)))
        ++start;
    if (start == commandLine.size())
        return std::nullopt;

    if (commandLine.at(start) == QLatin1Char('"')) {
        const int close = commandLine.indexOf(QLatin1Char('"'), start + 1);
        // With no closing quote the program runs to the end of the line, and mid(end + 1) then
        // starts past the end, giving no arguments.
        const int end = close < 0 ? commandLine.size() : close;
        const QString program = commandLine.mid(start + 1, end - start - 1);
        if (!isProgram(program))
            return std::nullopt;
        return SplitCommand{program, splitArguments(commandLine.mid(end + 1))};
    }

    // Unquoted: each blank ends a candidate program path, shortest first.
    for (int end = start; end <= commandLine.size(); ++end) {
        // Every blank, and the end of the line, can end a candidate, so "C:\Program Files\x.exe a"
        // tries "C:\Program", then "C:\Program Files\x.exe", then the whole line.
        if (end < commandLine.size() && !isBlank(commandLine.at(end)))
            continue;
        // A blank that follows another blank ends no new candidate, so each prefix is asked once.
        if (end > start && !isBlank(commandLine.at(end - 1))) {
            const QString candidate = commandLine.mid(start, end - start);
            // A quote in an unquoted prefix stops the search before isProgram sees it.
            if (candidate.contains(QLatin1Char('"')))
                return std::nullopt;
            if (isProgram(candidate))
                return SplitCommand{candidate, splitArguments(commandLine.mid(end))};
        }
    }
    return std::nullopt;
}

} // namespace corvane
