// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/LinkLabel.h"

#include <QEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        // Converts an sRGB channel to linear light: values up to 0.03928 scale straight, brighter
        // ones follow the 2.4 power curve.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black against white; the added 0.05 keeps
    // it finite on black.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

// A link's pure blue, or on a dark background the least lighter blue that
// still reads (WCAG's 4.5:1 for text).
QColor linkColour(const QColor &background)
{
    constexpr double readable = 4.5;
    // Raises red and green together in steps of 5 from pure blue. On white the first candidate
    // passes at about 8.6:1; on black the first to pass is (95, 95, 255).
    for (int lighter = 0; lighter <= 255; lighter += 5) {
        const QColor blue(lighter, lighter, 255);
        if (contrast(blue, background) >= readable)
            return blue;
    }
    // Only reached when no blue reaches 4.5:1.
    return QColor(255, 255, 255);
}

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the link, but clicking it does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    QFont look = font();
    look.setBold(true);
    look.setUnderline(true);
    // The bold, underlined font is set before adjustSize so the size is measured in that face.
    setFont(look);
    followPalette();
    adjustSize();
}

void LinkLabel::followPalette()
{
    const QColor colour = linkColour(palette().color(QPalette::Window));
    // Returning early matters because setPalette sends a PaletteChange, which calls this method
    // again through changeEvent.
    if (palette().color(QPalette::WindowText) == colour)
        return;
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::WindowText, colour);
    setPalette(colours);
}

QSize LinkLabel::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(2, 0);
}

void LinkLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustSize();
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    QAbstractButton::changeEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Draws centred in the whole widget, in the colour followPalette chose.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // initFrom gives the focus frame the whole widget rectangle.
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace corvane
