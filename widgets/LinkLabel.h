// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>

namespace corvane {

// A caption that reads as a web link (blue, bold, underlined, pointing hand)
// and clicks like a button, so that the keyboard and screen readers reach it.
// It sizes itself to its text; on a dark palette its blue is lighter.
class LinkLabel : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followPalette();
};

// The colour of a link on this background.
QColor linkColour(const QColor &background);

} // namespace corvane
