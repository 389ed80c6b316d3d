// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/WrappedOptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace corvane {

WrappedOptionButton::WrappedOptionButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int WrappedOptionButton::indicatorSpace() const
{
    // The room before the caption is the indicator, the style's label spacing and two more pixels;
    // paintEvent draws the indicator at x = 1.
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this) + 2;
}

QSize WrappedOptionButton::sizeHint() const
{
    // With no flags the caption is measured unwrapped; the height is never less than a plain radio
    // button's.
    const QSize caption = fontMetrics().size(0, text());
    return QSize(indicatorSpace() + caption.width(), qMax(caption.height(), QRadioButton::sizeHint().height()));
}

QSize WrappedOptionButton::minimumSizeHint() const
{
    // The minimum width leaves room for about four average characters of caption.
    return QSize(indicatorSpace() + fontMetrics().averageCharWidth() * 4, QRadioButton::minimumSizeHint().height());
}

int WrappedOptionButton::heightForWidth(int width) const
{
    // Wraps within the width minus the indicator room, at least one pixel, under an effectively
    // unbounded height. It uses the same flags as paintEvent, so the height matches the drawn
    // text; captionFits compares it with the current height.
    const QRect room(0, 0, qMax(1, width - indicatorSpace()), 10000);
    return fontMetrics().boundingRect(room, flags, text()).height();
}

bool WrappedOptionButton::hitButton(const QPoint &pos) const
{
    // The whole widget, the wrapped text included, accepts clicks.
    return rect().contains(pos);
}

void WrappedOptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();

    QStyleOptionButton indicator = option;
    const int side = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
    const int sideHeight = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
    // The indicator is vertically centred beside the text.
    indicator.rect = QRect(1, (height() - sideHeight) / 2, side, sideHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect room = rect().adjusted(indicatorSpace(), 0, 0, 0);
    painter.drawItemText(room, flags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the drawn text, one pixel wider on each side, clipped to the
        // widget.
        focus.rect = fontMetrics().boundingRect(room, flags, text()).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace corvane
