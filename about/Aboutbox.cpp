// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/Aboutbox.h"

#include "about/ProjectAddresses.h"
#include "about/WebLaunch.h"
#include "platform/Platform.h"
#include "platform/Product.h"
#include "widgets/CaptionFit.h"
#include "widgets/Controls.h"
#include "widgets/DialogParts.h"
#include "widgets/LinkLabel.h"
#include "widgets/Resources.h"
#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace corvane {

// Unlike the help window, the flags give no close button or system menu. loadResources runs before
// any control that may use the resources is built.
Aboutbox::Aboutbox(Platform &platform, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_platform(platform)
{
    loadResources();
    setObjectName(QStringLiteral("Aboutbox"));
    setWindowTitle(QStringLiteral("About ") + productName());
    setFont(designFont());
    // Fixed size, so activation and centring always work on the same design size.
    setFixedSize(twips(4740), twips(1785));

    // adjustSize below gives Label1 a width that follows its bold 12-point text. Form_Activate
    // later copies that width onto both credit lines.
    Label1 = captionLabel(this, "Label1", QStringLiteral("Corvane for Quake 3 - 0.6"), 120, 105);
    Label1->setFont(designFont(12, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->adjustSize();

    Label3 = new QLabel(QStringLiteral("Programmed by the Corvane team"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(45, 510, 3450, 195));
    Label5 = new QLabel(QStringLiteral("Designed by the Corvane team"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(twipsRect(120, 720, 3330, 195));
    // Both credit lines get the same bold 8.25 font and centring, so the loop keeps them alike.
    for (QLabel *credit : {Label3, Label5}) {
        credit->setFont(designFont(8.25, true));
        credit->setAlignment(Qt::AlignCenter);
    }

    // The wrapped prompt sits just above the address label at 1164, and fitFeedbackLines adjusts
    // it to its text.
    Label6 = wrappedLabel(this, "Label6", feedbackPrompt(), twipsRect(264, 972, 2688, 408));
    fitFeedbackLines(Label6);
    Label4 = captionLabel(this, "Label4", feedbackAddress(), 804, 1164);
    Label4->setFont(designFont(8.25, true));
    Label4->adjustSize();
    // Selectable by mouse, so the address can be copied. The label does not open it.
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The link's caption and its accessible name are the same address, so a screen reader reads
    // what is shown.
    Label2 = new LinkLabel(projectWebAddress(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(twips(255), twips(1410));
    Label2->setAccessibleName(projectWebAddress());
    Label2->setAccessibleDescription(QStringLiteral("Opens the project web page"));

    Picture1 = smallPicture(this, 3480, 480);
    label7 = boldButton(this, "label7", QStringLiteral("&OK"), twipsRect(3840, 1320, 855, 375));
    // Focus starts on OK, so the keyboard can press it at once.
    label7->setFocus();

    connect(Label2, &LinkLabel::clicked, this, &Aboutbox::Label2_Click);
    connect(label7, &QPushButton::clicked, this, &Aboutbox::Label7_Click);
}

// Runs on every activation, with no once-only guard. Each time, the credits are widened to the
// title's current width and keep their own heights.
void Aboutbox::Form_Activate()
{
    Label3->resize(Label1->width(), Label3->height());
    Label5->resize(Label1->width(), Label5->height());
}

void Aboutbox::Label2_Click()
{
    launchWebPage(m_platform);
}

void Aboutbox::Label7_Click()
{
    // accept() is the only call here that ends the dialog.
    accept();
}

// An empty override, so any caller of reject() gets no effect, not only the Esc key.
void Aboutbox::reject()
{
}

bool Aboutbox::event(QEvent *event)
{
    // Handled before the base class sees the event, so the credit widths are set again on each
    // activation.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void Aboutbox::closeEvent(QCloseEvent *event)
{
    // Ignoring the event refuses every close request. Label7_Click's accept() does not go through
    // closeEvent.
    event->ignore();
}

void Aboutbox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base show runs first, then the box is centred on each show.
    centreOnScreen(*this);
}

void showAboutBox(Platform &platform, QWidget *owner)
{
    // The box lives on this stack frame and is destroyed when the function returns, so showModal
    // must be finished with it by then.
    Aboutbox box(platform, owner);
    platform.showModal(box);
}

} // namespace corvane
