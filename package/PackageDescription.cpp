// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "package/PackageDescription.h"

#include "widgets/Tag.h"

#include <QLineEdit>

namespace corvane {

QString trimBlanks(const QString &text)
{
    // Only the space character counts as a blank, unlike QString::trimmed. For example, "  map\t "
    // becomes "map\t".
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    // An empty or all-blank text leaves first equal to last, so the result is an empty string.
    return text.mid(first, last - first);
}

QString slotText(const QLineEdit *slot)
{
    return slot->text();
}

QString slotPath(const QLineEdit *slot)
{
    // The slot's full path lives in its Tag, next to the file name held in its text.
    return tagOf(slot);
}

void setSlot(QLineEdit *slot, const QString &text, const QString &path)
{
    slot->setText(text);
    // Text and Tag are always set together, so a slot's name and path stay paired.
    setTag(slot, path);
}

} // namespace corvane
