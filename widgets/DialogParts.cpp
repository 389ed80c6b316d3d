// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/DialogParts.h"

#include <QLabel>

namespace corvane {

QString feedbackPrompt()
{
    return QStringLiteral("Problems, Comments suggestions? Email:");
}

// Tries stretches of 100, 98 and so on down to 72. It stops at the first where the first line fits
// within the label's width less two pixels and the wrapped text fits its height. If none fits, the
// font stays at 72.
void fitFeedbackLines(QLabel *label)
{
    const QString firstLine = QStringLiteral("Problems, Comments suggestions?");
    QFont font = label->font();
    for (int stretch = 100; stretch > 70; stretch -= 2) {
        font.setStretch(stretch);
        label->setFont(font);
        if (label->fontMetrics().horizontalAdvance(firstLine) <= label->width() - 2
            && label->heightForWidth(label->width()) <= label->height())
            break;
    }
}

} // namespace corvane
