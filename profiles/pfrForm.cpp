// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/pfrForm.h"

#include "platform/Platform.h"
#include "profiles/ProfileRecord.h"
#include "profiles/SettingsStore.h"
#include "widgets/CaptionFit.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QListWidget>
#include <QPushButton>

namespace corvane {

// Store and platform are held by reference and must outlive the dialog.
pfrForm::pfrForm(const SettingsStore &store, Platform &platform, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("pfrForm"));
    setWindowTitle(QStringLiteral("Organise Profiles..."));
    // CustomizeWindowHint limits the title bar to the hints listed here: title, system menu and
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(designFont());

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Positions and sizes are given in twips and turned into pixels by twipsRect and twips.
    List1->setGeometry(twipsRect(120, 105, 2325, 1035));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off because row i must keep standing for slot i + 1.
    List1->setSortingEnabled(false);
    List1->setAccessibleName(QStringLiteral("Profiles"));
    Delbtn = pushButton(this, "Delbtn", QStringLiteral("D&elete"), twipsRect(120, 1290, 1092, 372));
    // Disabled until a row is selected; List1_Click keeps it in step with the selection.
    Delbtn->setEnabled(false);
    Done = pushButton(this, "Done", QStringLiteral("&Done"), twipsRect(1290, 1290, 1212, 372));
    setTabOrder(List1, Delbtn);
    setTabOrder(Delbtn, Done);
    setFixedSize(twips(2640), twips(1755));

    connect(List1, &QListWidget::itemSelectionChanged, this, &pfrForm::List1_Click);
    connect(Delbtn, &QPushButton::clicked, this, &pfrForm::Delbtn_Click);
    connect(Done, &QPushButton::clicked, this, &pfrForm::Done_Click);

    // Filling happens at construction, so the list shows the store as it is when the dialog is
    // made.
    Form_Load();
}

void pfrForm::Form_Load()
{
    // Rows are appended in slot order: row 0 is slot 1.
    for (int n = 1; n <= profileSlotCount; ++n)
        List1->addItem(readSlotName(m_store, n));
}

void pfrForm::List1_Click()
{
    // Called on every selection change and again after a delete.
    Delbtn->setEnabled(!List1->selectedItems().isEmpty());
}

void pfrForm::Delbtn_Click()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    // A direct call can arrive with nothing selected; it then does nothing.
    if (selected.isEmpty())
        return;
    QListWidgetItem *entry = selected.first();
    // The row gives the slot: row 2 is slot 3.
    const int i = List1->row(entry);
    const int n = i + 1;
    const QString name = entry->text();
    // Empty means the whole default name of this very slot, as everywhere
    // else: a map named "Profiles" or "Profile 3x" must remain deletable.
    if (name == defaultSlotName(n)) {
        m_platform.messageBox(QStringLiteral("Sorry, this favourite appears to be empty."), FlagsExclamation,
                              QStringLiteral("Error"));
        return;
    }
    const int answer = m_platform.messageBox(QStringLiteral("Are you sure you wish to delete favourite, ")
                                                 + QLatin1Char('"') + name + QLatin1Char('"') + QLatin1Char('?'),
                                             FlagsQuestionYesNo, QStringLiteral("Delete favourite?"));
    // Any answer but AnswerYes leaves the slot as it was.
    if (answer != AnswerYes)
        return;
    // false means writeAll has already shown its message; part of the batch may still have been
    // written.
    const bool cleared = ClearProfile(m_store, n);
    // The entry is replaced in place so that its position still gives the slot.
    delete List1->takeItem(i);
    // After a failed clear the row shows whatever name the store now holds.
    List1->insertItem(i, cleared ? defaultSlotName(n) : readSlotName(m_store, n));
    List1->clearSelection();
    // The current row stays at i without selecting it, so Delete goes disabled until the user
    // selects again.
    List1->setCurrentRow(i, QItemSelectionModel::NoUpdate);
    // Called directly so the button follows the cleared selection.
    List1_Click();
}

void pfrForm::Done_Click()
{
    // Closes with Accepted, the result showModal hands back.
    accept();
}

} // namespace corvane
