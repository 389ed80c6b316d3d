// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "packaging/CmpOptions.h"

#include "widgets/Tag.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane {

// The Create button is held only as the place where OK writes the level; the dialog does not own
// it.
CmpOptions::CmpOptions(QPushButton *createButton, QWidget *parent)
    : QDialog(parent)
    , m_createButton(createButton)
{
    setObjectName(QStringLiteral("CmpOptions"));
    setWindowTitle(QStringLiteral("Compression Options"));
    // The fixed-size hint, together with the SetFixedSize layout below, keeps the dialog from
    // being resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("Compression Level"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = new QLabel(QStringLiteral("Faster"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The slider has three positions, 0, 1 and 2, which compressionSwitch turns into " -0 ", " "
    // and " -9 ".
    Slider1->setRange(0, 2);
    Slider1->setSingleStep(1);
    // With a page step of 1, Page Up and Page Down move one level at a time, just like the arrow
    // keys.
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    // The slider starts in the middle, at level 1, which gives the archiver no level switch.
    Slider1->setValue(1);
    Slider1->setMinimumWidth(120);
    Slider1->setAccessibleName(QStringLiteral("Compression Level"));
    Slider1->setAccessibleDescription(QStringLiteral("Faster to the left, slower and smaller to the right"));
    Label1 = new QLabel(QStringLiteral("Slower "), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *row = new QHBoxLayout(Frame1);
    row->addWidget(Label2);
    // The stretch factor of 1 gives the slider all the spare width between its two end labels.
    row->addWidget(Slider1, 1);
    row->addWidget(Label1);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Because OK is the default button, Enter anywhere in the dialog presses OK and stores the
    // level.
    Command1->setDefault(true);
    Command1->setAccessibleName(QStringLiteral("OK"));
    connect(Command1, &QPushButton::clicked, this, &CmpOptions::Command1_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The slider gets focus first, so the arrow keys change the level straight away.
    Slider1->setFocus();
}

void CmpOptions::Command1_Click()
{
    // The Tag is written before accept(), so the level is in place when exec() returns. For
    // example, the slider at its right end stores "2".
    setTag(m_createButton, QString::number(Slider1->value()));
    accept();
}

} // namespace corvane
