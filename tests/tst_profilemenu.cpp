// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Tag.h"
#include "profiles/ProfileMenu.h"
#include "support/TestForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest/QtTest>

using namespace corvane;

namespace {

// The fake records each message as three bar-separated fields, and this refusal is compared whole.
const QString allInUse = QStringLiteral("0|Corvane|All of the profile slots are currently in use. Please use the "
                                        "\"Organise Profiles\" feature to remove an existing profile");

// Fills the window with a complete map whose files are named after it.
void fillMap(Form1 &form, const QString &shortName)
{
    // Each slot gets display text and a path under /maps/; for dm17, the BSP slot shows dm17.bsp
    // with path /maps/dm17.bsp.
    form.ShortName->setText(shortName);
    TestForm::fill(form.BSP, shortName + QStringLiteral(".bsp"), QStringLiteral("/maps/") + shortName + ".bsp");
    TestForm::fill(form.ArenaFile, shortName + QStringLiteral(".arena"), QStringLiteral("/maps/") + shortName + ".arena");
    TestForm::fill(form.AAS, shortName + QStringLiteral(".aas"), QStringLiteral("/maps/") + shortName + ".aas");
}

// Stores a map into slot n as an earlier save would have.
void storeMap(TestForm &t, int n, const QString &shortName)
{
    fillMap(*t.form, shortName);
    // Saves straight to the slot's key without going through the menu, so the captions stay as
    // they were. The window is then cleared, so later checks see only what a load or a new fill
    // puts there.
    QVERIFY(SaveProfile(t.form->store(), t.form->profileFields(), slotKey(n)));
    t.form->ClearButton_Click();
}

QString stored(const TestForm &t, const QString &key)
{
    QSettings settings(t.platform.settingsFileName(), QSettings::IniFormat);
    // "<absent>" tells a missing key apart from one stored as an empty string, which a sparse save
    // does write.
    return settings.value(QStringLiteral("Profiles/") + key, QStringLiteral("<absent>")).toString();
}

ProfileItems items(const Form1 &form)
{
    // The five menu items in slot order, 1 to 5.
    return {form.prf1, form.prf2, form.prf3, form.prf4, form.prf5};
}

QStringList captions(const Form1 &form)
{
    QStringList texts;
    for (const QAction *item : items(form))
        texts << item->text();
    return texts;
}

// The slot keys that the writes since the last clearCalls went to.
QStringList writtenSlots(const FakePlatform &platform)
{
    QStringList keys;
    for (const QString &call : platform.callsStartingWith(QStringLiteral("writeSetting Profiles/"))) {
        // "writeSetting Profiles/" is 22 characters long, so mid(22, 4) takes the slot key:
        // writeSetting Profiles/Prf2sname gives Prf2.
        const QString key = call.mid(22, 4);
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

} // namespace

class ProfileMenuTest : public QObject {
    Q_OBJECT

private slots:
    void openingReloadsEveryCaption();
    void captionsWaitForTheNextOpening();
    void ampersandShownLiterallyComparedAsStored_data();
    void ampersandShownLiterallyComparedAsStored();
    void emptyItemStopsEvenWithDataInWindow();
    void loadingReplacesOnlyNameAndFiles();
    void saveChecks_data();
    void saveChecks();
    void saveOverwritesSlotNamedLikeMap();
    void saveTakesFirstEmptySlot();
    void letterCaseTakesTwoSlots();
    void trailingBlanksKeptAndCompared();
    void allSlotsInUse();
    void organiseShowsFreshDialog();
};

// Opening the menu reads every slot's name once, in order 1 to 5, and sets each caption. A name
// stored as an empty string shows as an empty caption, not as the default "Profile 5".
void ProfileMenuTest::openingReloadsEveryCaption()
{
    TestForm t;
    t.activate();
    QCOMPARE(captions(*t.form), (QStringList{"Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5"}));
    storeMap(t, 2, QStringLiteral("dm17"));
    t.platform.writeSetting(QStringLiteral("Profiles"), QStringLiteral("Prf5sname"), QString());
    // Cleared so that only the reads made by the opening are compared.
    t.platform.clearCalls();

    Q_EMIT t.form->mapprofiles->aboutToShow();

    QCOMPARE(captions(*t.form), (QStringList{"Profile 1", "dm17", "Profile 3", "Profile 4", ""}));
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("readSetting")),
             (QStringList{"readSetting Profiles/Prf1sname", "readSetting Profiles/Prf2sname",
                          "readSetting Profiles/Prf3sname", "readSetting Profiles/Prf4sname",
                          "readSetting Profiles/Prf5sname"}));
}

// A save does not touch the captions; only the next menu opening shows the new name.
void ProfileMenuTest::captionsWaitForTheNextOpening()
{
    TestForm t;
    t.activate();
    t.form->mapprofiles_Click();
    storeMap(t, 1, QStringLiteral("q3dm1"));
    QCOMPARE(t.form->prf1->text(), QStringLiteral("Profile 1"));
    t.form->mapprofiles_Click();
    QCOMPARE(t.form->prf1->text(), QStringLiteral("q3dm1"));
}

void ProfileMenuTest::ampersandShownLiterallyComparedAsStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Captions double every ampersand so the action shows it literally instead of taking it as a
    // mnemonic marker. itemSlotName still gives back the name as stored.
    QTest::newRow("inner") << "R&D" << "R&&D";
    QTest::newRow("alone") << "&" << "&&";
    QTest::newRow("doubled") << "a&&b" << "a&&&&b";
    QTest::newRow("default-like") << "Profile &2" << "Profile &&2";
}

void ProfileMenuTest::ampersandShownLiterallyComparedAsStored()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TestForm t;
    t.activate();
    storeMap(t, 2, name);
    t.form->mapprofiles_Click();
    QCOMPARE(t.form->prf2->text(), caption);
    QCOMPARE(itemSlotName(t.form->prf2), name);

    // Loading uses the stored name, so the window gets the name itself, not the doubled caption.
    t.form->prf2_Click();
    QCOMPARE(t.platform.messages(), QStringList());
    QCOMPARE(t.form->ShortName->text(), name);

    // Saving the same map again finds its slot although slot 1 is free.
    t.platform.clearCalls();
    t.form->mapprofiles_Click();
    t.form->prfAdd_Click();
    // The lookup compares the stored name, not the caption, so the save returns to slot 2.
    QCOMPARE(writtenSlots(t.platform), QStringList{"Prf2"});
}

// Slot 2 is empty. Clicking it shows a message and stops before reading any setting, so the
// decision rests on the last menu opening, and the map already in the window stays.
void ProfileMenuTest::emptyItemStopsEvenWithDataInWindow()
{
    TestForm t;
    t.activate();
    storeMap(t, 1, QStringLiteral("elsewhere"));
    fillMap(*t.form, QStringLiteral("dm17"));
    t.form->mapprofiles_Click();
    t.platform.clearCalls();

    t.form->prf2_Click();

    QCOMPARE(t.platform.messages(), QStringList{"16|Corvane|The Profile you selected appears to be empty."});
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("readSetting")), QStringList());
    QCOMPARE(t.form->ShortName->text(), QStringLiteral("dm17"));
    QCOMPARE(slotPath(t.form->BSP), QStringLiteral("/maps/dm17.bsp"));
}

// A profile saved with only a name, a BSP and an arena stores the other file slots as empty
// strings, not as absent keys.
void ProfileMenuTest::loadingReplacesOnlyNameAndFiles()
{
    TestForm t;
    t.activate();
    t.form->ShortName->setText(QStringLiteral("sparse"));
    TestForm::fill(t.form->BSP, QStringLiteral("sparse.bsp"), QStringLiteral("/m/sparse.bsp"));
    TestForm::fill(t.form->ArenaFile, QStringLiteral("sparse.arena"), QStringLiteral("/m/sparse.arena"));
    QVERIFY(SaveProfile(t.form->store(), t.form->profileFields(), QStringLiteral("Prf3")));
    QCOMPARE(stored(t, QStringLiteral("Prf3AAS")), QString());
    QCOMPARE(stored(t, QStringLiteral("Prf3shader2P")), QString());

    // The window is then filled with a different map and its options changed, to show which parts
    // a load replaces.
    fillMap(*t.form, QStringLiteral("busy"));
    TestForm::fill(t.form->Shader2, QStringLiteral("busy.shader"), QStringLiteral("/s/busy.shader"));
    t.form->chkAutosave->setChecked(false);
    t.form->ReadmePK3->setChecked(false);
    t.form->cOption1->setChecked(true);
    t.form->SaveLocation->setText(QStringLiteral("/out/"));
    const int treeItems = t.form->TreeView1->topLevelItemCount();

    t.form->mapprofiles_Click();
    t.form->prf3_Click();

    QCOMPARE(t.platform.messages(), QStringList());
    QCOMPARE(t.form->ShortName->text(), QStringLiteral("sparse"));
    QCOMPARE(slotText(t.form->BSP), QStringLiteral("sparse.bsp"));
    QCOMPARE(slotPath(t.form->ArenaFile), QStringLiteral("/m/sparse.arena"));
    // Every file slot the profile has empty is blanked, both text and path.
    for (QLineEdit *slot : {t.form->AAS, t.form->Shader2, t.form->Levelshot, t.form->ReadmeFile, t.form->Shader1}) {
        QCOMPARE(slotText(slot), QString());
        QCOMPARE(slotPath(slot), QString());
    }
    // Check boxes, the save location and the tree keep what the window had.
    QVERIFY(!t.form->chkAutosave->isChecked());
    QVERIFY(!t.form->ReadmePK3->isChecked());
    QVERIFY(t.form->cOption1->isChecked());
    QCOMPARE(t.form->SaveLocation->text(), QStringLiteral("/out/"));
    QCOMPARE(t.form->TreeView1->topLevelItemCount(), treeItems);
}

void ProfileMenuTest::saveChecks_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("bsp");
    QTest::addColumn<QString>("arena");
    QTest::addColumn<QString>("message");
    // The checks run in order: name, BSP, arena. A value of blanks only counts as missing, and
    // with everything empty only the name is reported.
    QTest::newRow("no name") << "" << "a.bsp" << "a.arena" << "Please enter a Map Shortname.";
    QTest::newRow("blank name") << "   " << "a.bsp" << "a.arena" << "Please enter a Map Shortname.";
    QTest::newRow("name first") << "" << "" << "" << "Please enter a Map Shortname.";
    QTest::newRow("no bsp") << "dm1" << "" << "a.arena" << "Please select a BSP File to add.";
    QTest::newRow("blank bsp") << "dm1" << "  " << "" << "Please select a BSP File to add.";
    QTest::newRow("no arena") << "dm1" << "a.bsp" << " " << "Please select an Arena File to add.";
}

void ProfileMenuTest::saveChecks()
{
    QFETCH(QString, shortName);
    QFETCH(QString, bsp);
    QFETCH(QString, arena);
    QFETCH(QString, message);
    TestForm t;
    t.activate();
    t.form->ShortName->setText(shortName);
    TestForm::fill(t.form->BSP, bsp, bsp);
    TestForm::fill(t.form->ArenaFile, arena, arena);
    t.form->mapprofiles_Click();
    t.platform.clearCalls();

    t.form->prfAdd_Click();

    QCOMPARE(t.platform.messages(), QStringList{"48|Corvane|" + message});
    // A refused save writes nothing.
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("writeSetting")), QStringList());
}

// A slot whose stored name equals the window's name is overwritten even though slot 1 is free, and
// Prf1sname stays absent.
void ProfileMenuTest::saveOverwritesSlotNamedLikeMap()
{
    TestForm t;
    t.activate();
    storeMap(t, 4, QStringLiteral("dm17"));
    fillMap(*t.form, QStringLiteral("dm17"));
    TestForm::fill(t.form->BSP, QStringLiteral("dm17b.bsp"), QStringLiteral("/new/dm17b.bsp"));
    t.form->mapprofiles_Click();
    t.platform.clearCalls();

    t.form->prfAdd_Click();

    QCOMPARE(t.platform.messages(), QStringList());
    QCOMPARE(writtenSlots(t.platform), QStringList{"Prf4"});
    QCOMPARE(stored(t, QStringLiteral("Prf4BSPP")), QStringLiteral("/new/dm17b.bsp"));
    QCOMPARE(stored(t, QStringLiteral("Prf1sname")), QStringLiteral("<absent>"));
}

// With slots 1, 2 and 5 taken, the save goes to the first empty one, 3. The caption changes only
// on the next opening.
void ProfileMenuTest::saveTakesFirstEmptySlot()
{
    TestForm t;
    t.activate();
    storeMap(t, 1, QStringLiteral("one"));
    storeMap(t, 2, QStringLiteral("two"));
    storeMap(t, 5, QStringLiteral("five"));
    fillMap(*t.form, QStringLiteral("newmap"));
    t.form->mapprofiles_Click();
    t.platform.clearCalls();

    t.form->prfAdd_Click();

    QCOMPARE(t.platform.messages(), QStringList());
    QCOMPARE(writtenSlots(t.platform), QStringList{"Prf3"});
    QCOMPARE(stored(t, QStringLiteral("Prf3sname")), QStringLiteral("newmap"));
    QCOMPARE(t.form->prf3->text(), QStringLiteral("Profile 3"));
    t.form->mapprofiles_Click();
    QCOMPARE(t.form->prf3->text(), QStringLiteral("newmap"));
}

// Names are compared case-sensitively, so DM17 takes a second slot beside dm17.
void ProfileMenuTest::letterCaseTakesTwoSlots()
{
    TestForm t;
    t.activate();
    storeMap(t, 1, QStringLiteral("dm17"));
    fillMap(*t.form, QStringLiteral("DM17"));
    t.form->mapprofiles_Click();
    t.form->prfAdd_Click();
    t.form->mapprofiles_Click();
    QCOMPARE(captions(*t.form), (QStringList{"dm17", "DM17", "Profile 3", "Profile 4", "Profile 5"}));
}

// Trailing blanks are not trimmed: the name is stored as "dm17  " and found again by exact match,
// while a name of blanks only is refused as empty.
void ProfileMenuTest::trailingBlanksKeptAndCompared()
{
    TestForm t;
    t.activate();
    storeMap(t, 1, QStringLiteral("dm17"));
    fillMap(*t.form, QStringLiteral("dm17  "));
    t.form->mapprofiles_Click();
    t.form->prfAdd_Click();
    QCOMPARE(t.platform.messages(), QStringList());
    QCOMPARE(stored(t, QStringLiteral("Prf2sname")), QStringLiteral("dm17  "));

    // The blanks are part of the name: saving again finds slot 2, not a new one.
    t.platform.clearCalls();
    t.form->mapprofiles_Click();
    t.form->prfAdd_Click();
    QCOMPARE(writtenSlots(t.platform), QStringList{"Prf2"});
}

// Saving a sixth map when all five slots hold other names is refused with no write.
void ProfileMenuTest::allSlotsInUse()
{
    TestForm t;
    t.activate();
    for (int n = 1; n <= 5; ++n)
        storeMap(t, n, QStringLiteral("map") + QString::number(n));
    fillMap(*t.form, QStringLiteral("map6"));
    t.form->mapprofiles_Click();
    t.platform.clearCalls();

    t.form->prfAdd_Click();

    QCOMPARE(t.platform.messages(), QStringList{allInUse});
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("writeSetting")), QStringList());

    // A map that has a slot still saves into it.
    fillMap(*t.form, QStringLiteral("map3"));
    // No clearCalls came before this save, but the refused one wrote nothing, so writtenSlots
    // shows only this save.
    t.form->prfAdd_Click();
    QCOMPARE(writtenSlots(t.platform), QStringList{"Prf3"});
}

// Each Organise click shows a new pfrForm dialog, and the answer callback copies its List1
// entries. The second list shows the name saved between the clicks although the menu was not
// opened again. No dialog stays behind as a child of the form.
void ProfileMenuTest::organiseShowsFreshDialog()
{
    TestForm t;
    t.activate();
    QStringList firstList;
    QStringList secondList;
    auto listOf = [](QDialog &dialog, QStringList &into) {
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("List1"));
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            into << list->item(i)->text();
    };
    t.platform.answerModal([&](QDialog &dialog) { listOf(dialog, firstList); });
    t.form->prfOrg_Click();
    storeMap(t, 2, QStringLiteral("later"));
    t.platform.answerModal([&](QDialog &dialog) { listOf(dialog, secondList); });
    t.form->prfOrg_Click();

    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("showModal")),
             (QStringList{"showModal pfrForm", "showModal pfrForm"}));
    QCOMPARE(firstList, (QStringList{"Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5"}));
    QCOMPARE(secondList, (QStringList{"Profile 1", "later", "Profile 3", "Profile 4", "Profile 5"}));
    QVERIFY(t.form->findChildren<QDialog *>().isEmpty());
}

QTEST_MAIN(ProfileMenuTest)
#include "tst_profilemenu.moc"
