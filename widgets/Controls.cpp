// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Controls.h"

#include "platform/Product.h"
#include "widgets/CaptionFit.h"
#include "widgets/Tag.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace corvane {

// Places the label at the converted position and sizes it to its caption; a positive rightLimit
// can only shrink that width so its right edge stays one pixel short of the limit. For example,
// left 120 and rightLimit 1200 give twips 8 and 80, so the width is at most 71 pixels.
QLabel *captionLabel(QWidget *parent, const char *name, const QString &caption, int left, int top, int rightLimit)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->move(twips(left), twips(top));
    label->adjustSize();
    if (rightLimit > 0)
        label->resize(qMin(label->width(), twips(rightLimit) - twips(left) - 1), label->height());
    return label;
}

QLabel *wrappedLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The rectangle is applied unconverted, so it must already be in pixels, as twipsRect
    // produces.
    label->setGeometry(geometry);
    return label;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    // With auto-default off, Enter presses the button only while it has the focus.
    button->setAutoDefault(false);
    // Every '&' is removed, so "Sa&ve" is read out as "Save".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

QPushButton *boldButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    // Built on pushButton, then made the dialog's default, so Enter presses it from any control.
    // Its face is the bold design font at 8.25 points.
    QPushButton *button = pushButton(parent, name, caption, geometry);
    button->setFont(designFont(8.25, true));
    button->setAutoDefault(true);
    button->setDefault(true);
    return button;
}

QLineEdit *lockedBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setGeometry(geometry);
    box->setReadOnly(true);
    // What a profile stores comes back whole, however long.
    box->setMaxLength(std::numeric_limits<int>::max());
    // Sets the Tag property on the box from the start, so tagOf reads an empty string.
    setTag(box, QString());
    return box;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *group = named(new QGroupBox(caption, parent), name);
    group->setGeometry(geometry);
    // The caption is used as the accessible name as given, mnemonic marks included.
    group->setAccessibleName(caption);
    return group;
}

QLabel *smallPicture(QWidget *parent, int left, int top)
{
    // Each picture gets the same object name, so two in one window share it.
    auto *picture = named(new QLabel(parent), "Picture1");
    picture->setPixmap(QPixmap(QStringLiteral(":/corvane/picture.png")));
    // Only the position is converted from twips; the size stays a fixed 74 by 31 pixels.
    picture->setGeometry(twips(left), twips(top), 74, 31);
    picture->setAccessibleName(productName());
    return picture;
}

} // namespace corvane
