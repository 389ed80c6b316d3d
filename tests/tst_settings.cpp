// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings record, the profile records and the pre-build check.
#include "TestForm.h"

#include "package/PreBuildCheck.h"
#include "widgets/Tag.h"
#include "platform/DesktopPlatform.h"
#include "profiles/ProfileRecord.h"
#include "profiles/SettingsRecord.h"
#include "profiles/SettingsStore.h"

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <QtTest>

using namespace corvane;

// Checks how stored text maps to the check boxes and radio buttons, the profile key names and slot
// choice, the pre-build messages, and what happens when the store cannot be written.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStoreGivesDefaults();
    void storedValuesAreComparedExactly_data();
    void storedValuesAreComparedExactly();
    void storedEmptyStringIsNotTheDefault();
    void createSavesTheRecordBeforeAnyCheck();
    void profileRoundTripOverwritesEveryField();
    void profileKeysAreSpelledExactly();
    void clearProfileEmptiesOnlyItsSlot();
    void chooseProfileSlot_data();
    void chooseProfileSlot();
    void preBuildCheck_data();
    void preBuildCheck();
    void profileSaveSkipsTheSaveLocationRule();
    void unwritableStoreIsReported();
    void unparsableLineIsNoWriteFailure();
    void failedWriteLeavesWhatTheFileHolds_data();
    void failedWriteLeavesWhatTheFileHolds();
    void longStoredValuesComeBackWhole();
};

// With nothing stored, activation leaves autosave and readme checked, the save location empty and
// cOption2 selected. The slot names fall back to "Profile 1" through "Profile 5".
void SettingsTest::emptyStoreGivesDefaults()
{
    TestForm t;
    t.activate();
    QVERIFY(t.form->chkAutosave->isChecked());
    QVERIFY(t.form->ReadmePK3->isChecked());
    QCOMPARE(t.form->SaveLocation->text(), QString());
    QVERIFY(t.form->cOption2->isChecked());
    QVERIFY(!t.form->cOption1->isChecked());
    QCOMPARE(readSlotNames(t.form->store()),
             QStringList({"Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5"}));
}

void SettingsTest::storedValuesAreComparedExactly_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("autosave");
    QTest::addColumn<bool>("readme");
    QTest::addColumn<bool>("zipForm");

    // Only the exact text "1" turns a check box on, so "0", "", "yes" and " 1" all read as off.
    // For PK3orZIP only the upper-case "ZIP" selects cOption2, while "zip", "PK3" and "" select
    // cOption1.
    QTest::newRow("autosave 0") << "chkSaveStatus" << "0" << false << true << true;
    QTest::newRow("autosave empty") << "chkSaveStatus" << "" << false << true << true;
    QTest::newRow("autosave yes") << "chkSaveStatus" << "yes" << false << true << true;
    QTest::newRow("autosave 1") << "chkSaveStatus" << "1" << true << true << true;
    QTest::newRow("readme 0") << "chkReadmeStatus" << "0" << true << false << true;
    QTest::newRow("readme blank-padded 1") << "chkReadmeStatus" << " 1" << true << false << true;
    QTest::newRow("form PK3") << "PK3orZIP" << "PK3" << true << true << false;
    QTest::newRow("form zip lower case") << "PK3orZIP" << "zip" << true << true << false;
    QTest::newRow("form empty") << "PK3orZIP" << "" << true << true << false;
    QTest::newRow("form ZIP") << "PK3orZIP" << "ZIP" << true << true << true;
}

void SettingsTest::storedValuesAreComparedExactly()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestForm t;
    // The value is written before activate(), so activation is what reads it.
    QVERIFY(t.platform.writeSetting("Settings", key, value));
    t.activate();
    QTEST(t.form->chkAutosave->isChecked(), "autosave");
    QTEST(t.form->ReadmePK3->isChecked(), "readme");
    QTEST(t.form->cOption2->isChecked(), "zipForm");
    // The two radio buttons exclude each other in every row.
    QCOMPARE(t.form->cOption1->isChecked(), !t.form->cOption2->isChecked());
}

void SettingsTest::storedEmptyStringIsNotTheDefault()
{
    FakePlatform platform;
    // A written empty string is a value: readSetting returns it instead of the default, while a
    // never-written key returns its default.
    QVERIFY(platform.writeSetting("Profiles", "Prf2sname", ""));
    QCOMPARE(platform.readSetting("Profiles", "Prf2sname", "Profile 2"), QString(""));
    QCOMPARE(platform.readSetting("Profiles", "Prf3sname", "Profile 3"), QString("Profile 3"));

    // An empty slot name means the slot is in use.
    QCOMPARE(ChooseProfileSlot("q3dm1", {"Profile 1", "", "Profile 3", "Profile 4", "Profile 5"}),
             std::optional<QString>("Prf1"));
    // The empty short name matches slot 2's empty name exactly, so that slot is chosen as its own
    // rather than Prf3, which still has its default name.
    QCOMPARE(ChooseProfileSlot("", {"x", "", "Profile 3", "Profile 4", "Profile 5"}), std::optional<QString>("Prf2"));
}

void SettingsTest::createSavesTheRecordBeforeAnyCheck()
{
    TestForm t;
    t.activate();
    t.form->chkAutosave->setChecked(false);
    t.form->ReadmePK3->setChecked(false);
    t.form->cOption1->setChecked(true);
    // Only the writes made by the click are compared.
    t.platform.clearCalls();
    // With an empty short name the pre-build check fails, yet all four Settings values are written
    // first, in this order. Unchecked boxes write "0" and cOption1 writes "PK3".
    t.form->CreateButton_Click();

    QCOMPARE(t.platform.callsStartingWith("writeSetting"),
             QStringList({"writeSetting Settings/chkSaveStatus=0", "writeSetting Settings/chkReadmeStatus=0",
                          "writeSetting Settings/SaveLocation=", "writeSetting Settings/PK3orZIP=PK3"}));
    QCOMPARE(t.platform.messages(), QStringList{"48|Corvane|Please enter a Map Shortname."});

    // The next start shows what was stored.
    Form1 next(t.platform);
    // A fresh Form1 on the same platform reads the values back, so they reached the store and not
    // only the widgets.
    next.Form_Activate();
    QVERIFY(!next.chkAutosave->isChecked());
    QVERIFY(!next.ReadmePK3->isChecked());
    QVERIFY(next.cOption1->isChecked());
}

// After a save to Prf3 and a load, every profile field is overwritten, the empty ones too.
// SaveLocation and the PK3/ZIP choice stay outside profiles.
void SettingsTest::profileRoundTripOverwritesEveryField()
{
    TestForm t;
    Form1 &f = *t.form;
    // The trailing blank must survive the round trip.
    f.ShortName->setText("q3dm99 ");
    // fill sets both the shown file name and the path tag that tagOf reads back.
    TestForm::fill(f.BSP, "q3dm99.bsp", "/src/q3dm99.bsp");
    TestForm::fill(f.ArenaFile, "q3dm99.arena", "/src/q3dm99.arena");
    TestForm::fill(f.Shader2, "sky.shader", "/src/sky.shader");
    f.SaveProfile("Prf3");

    // The window now holds something else in every field.
    f.ShortName->setText("other");
    // Stale data in every slot proves LoadProfile clears the four slots that were empty in Prf3,
    // not just sets the filled ones.
    for (QLineEdit *slot : {f.ReadmeFile, f.Levelshot, f.BSP, f.AAS, f.ArenaFile, f.Shader1, f.Shader2})
        TestForm::fill(slot, "stale.txt", "/stale/stale.txt");
    f.SaveLocation->setText("/keep/");
    f.cOption1->setChecked(true);

    f.LoadProfile("Prf3");
    QCOMPARE(f.ShortName->text(), QString("q3dm99 "));
    QCOMPARE(f.BSP->text(), QString("q3dm99.bsp"));
    QCOMPARE(tagOf(f.BSP), QString("/src/q3dm99.bsp"));
    QCOMPARE(tagOf(f.ArenaFile), QString("/src/q3dm99.arena"));
    QCOMPARE(f.Shader2->text(), QString("sky.shader"));
    for (QLineEdit *slot : {f.ReadmeFile, f.Levelshot, f.AAS, f.Shader1}) {
        QCOMPARE(slot->text(), QString());
        QCOMPARE(tagOf(slot), QString());
    }
    // LoadProfile leaves SaveLocation and the radio choice as they were.
    QCOMPARE(f.SaveLocation->text(), QString("/keep/"));
    QVERIFY(f.cOption1->isChecked());

    // A slot never written loads as empty strings.
    f.LoadProfile("Prf5");
    QCOMPARE(f.ShortName->text(), QString());
    QCOMPARE(f.BSP->text(), QString());
}

void SettingsTest::profileKeysAreSpelledExactly()
{
    TestForm t;
    t.form->ShortName->setText("m");
    t.platform.clearCalls();
    t.form->SaveProfile("Prf2");
    QStringList keys;
    for (const QString &call : t.platform.callsStartingWith("writeSetting"))
        keys << call.section(' ', 1).section('=', 0, 0);
    // Fifteen keys: the short name, then a name key and a path key (suffix "P") for each of seven
    // slots, in the order readme, levelshot, BSP, AAS, Arena, shader1, shader2.
    QCOMPARE(keys, QStringList({"Profiles/Prf2sname", "Profiles/Prf2readme", "Profiles/Prf2readmeP",
                                "Profiles/Prf2levelshot", "Profiles/Prf2levelshotP", "Profiles/Prf2BSP",
                                "Profiles/Prf2BSPP", "Profiles/Prf2AAS", "Profiles/Prf2AASP", "Profiles/Prf2Arena",
                                "Profiles/Prf2ArenaP", "Profiles/Prf2shader1", "Profiles/Prf2shader1P",
                                "Profiles/Prf2shader2", "Profiles/Prf2shader2P"}));

    // The file on disk has exactly these sections and keys.
    t.form->CreateButton_Click();
    // Reads the file with QSettings in INI format, so the layout on disk is checked apart from the
    // platform's own reader.
    QSettings file(t.platform.settingsFileName(), QSettings::IniFormat);
    QCOMPARE(file.childGroups(), QStringList({"Profiles", "Settings"}));
    file.beginGroup("Settings");
    QCOMPARE(file.childKeys(), QStringList({"PK3orZIP", "SaveLocation", "chkReadmeStatus", "chkSaveStatus"}));
    file.endGroup();
    file.beginGroup("Profiles");
    // Prf2 was the only slot saved, so Profiles holds just its 15 keys.
    QCOMPARE(file.childKeys().size(), 15);
}

void SettingsTest::clearProfileEmptiesOnlyItsSlot()
{
    TestForm t;
    t.form->ShortName->setText("keep");
    TestForm::fill(t.form->BSP, "keep.bsp", "/k/keep.bsp");
    t.form->SaveProfile("Prf1");
    t.form->ShortName->setText("gone");
    t.form->SaveProfile("Prf2");
    // Slot 2 is Prf2; true means the clear was stored.
    QVERIFY(ClearProfile(t.form->store(), 2));

    QCOMPARE(readSlotNames(t.form->store()),
             QStringList({"keep", "Profile 2", "Profile 3", "Profile 4", "Profile 5"}));
    // The cleared key is stored as an empty string rather than removed, so the "unset" default
    // does not come back.
    QCOMPARE(t.platform.readSetting("Profiles", "Prf2BSPP", "unset"), QString(""));
    // The other slot keeps its path.
    QCOMPARE(t.platform.readSetting("Profiles", "Prf1BSPP", "unset"), QString("/k/keep.bsp"));
}

void SettingsTest::chooseProfileSlot_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected"); // empty: none

    // Slots 2, 4 and 5 hold their default names and count as empty. Slots 1 and 3 are in use.
    const QStringList mixed{"q3dm99", "Profile 2", "q3dm17", "Profile 4", "Profile 5"};
    QTest::newRow("own slot") << "q3dm17" << mixed << "Prf3";
    // No slot holds "q3dm20", so the lowest default-named slot, Prf2, is chosen.
    QTest::newRow("first empty") << "q3dm20" << mixed << "Prf2";
    QTest::newRow("exact match beats lower empty slots")
        << "mine" << QStringList{"Profile 1", "Profile 2", "Profile 3", "mine", "Profile 5"} << "Prf4";
    // Matching is case-sensitive. "Q3DM99" matches nothing and every slot is in use, so no slot is
    // chosen.
    QTest::newRow("letter case counts")
        << "Q3DM99" << QStringList{"q3dm99", "a", "b", "c", "d"} << "";
    // The trailing blank makes the names differ, so the first empty slot, Prf2, is chosen instead
    // of slot 1.
    QTest::newRow("trailing blanks count")
        << "q3dm99 " << QStringList{"q3dm99", "Profile 2", "b", "c", "d"} << "Prf2";
    // A default name counts as empty only in its own slot.
    QTest::newRow("Profile 3 in slot 3 is empty")
        << "x" << QStringList{"a", "b", "Profile 3", "c", "d"} << "Prf3";
    // In slot 2, "Profile 3" is an ordinary name, so every slot is in use.
    QTest::newRow("Profile 3 in slot 2 is in use")
        << "x" << QStringList{"a", "Profile 3", "b", "c", "d"} << "";
    QTest::newRow("all in use") << "x" << QStringList{"a", "b", "c", "d", "e"} << "";
}

void SettingsTest::chooseProfileSlot()
{
    QFETCH(QString, shortName);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    const auto chosen = ChooseProfileSlot(shortName, names);
    // No slot compares as an empty string, which matches the empty expected column.
    QCOMPARE(chosen.value_or(QString()), expected);
}

void SettingsTest::preBuildCheck_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("saveLocation");
    QTest::addColumn<QString>("bsp");
    QTest::addColumn<QString>("arena");
    QTest::addColumn<QString>("message"); // empty: passes

    // The rules run in order: short name, save location, BSP, arena. The first one that fails
    // gives the message, and text of blanks only counts as empty.
    QTest::newRow("all empty") << "" << "" << "" << "" << "Please enter a Map Shortname.";
    QTest::newRow("three blanks") << "   " << "/out/" << "a.bsp" << "a.arena" << "Please enter a Map Shortname.";
    QTest::newRow("no save location") << "m" << " " << "a.bsp" << "a.arena" << "Please enter a Save Location.";
    QTest::newRow("BSP before arena") << "m" << "/out/" << "" << "" << "Please select a BSP File to add.";
    QTest::newRow("blank BSP") << "m" << "/out/" << "  " << "a.arena" << "Please select a BSP File to add.";
    QTest::newRow("no arena") << "m" << "/out/" << "a.bsp" << "" << "Please select an Arena File to add.";
    QTest::newRow("optional slots empty") << "m" << "/out/" << "a.bsp" << "a.arena" << "";
    // A tab is not a blank, so this short name passes.
    QTest::newRow("tab is not a blank") << "\t" << "/out/" << "a.bsp" << "a.arena" << "";
}

void SettingsTest::preBuildCheck()
{
    QFETCH(QString, shortName);
    QFETCH(QString, saveLocation);
    QFETCH(QString, bsp);
    QFETCH(QString, arena);
    QFETCH(QString, message);
    TestForm t;
    t.form->ShortName->setText(shortName);
    t.form->SaveLocation->setText(saveLocation);
    t.form->BSP->setText(bsp);
    t.form->ArenaFile->setText(arena);
    // preBuildCheck works on the form's description and returns no message when every rule passes.
    QCOMPARE(corvane::preBuildCheck(t.form->description()).value_or(QString()), message);
}

void SettingsTest::profileSaveSkipsTheSaveLocationRule()
{
    TestForm t;
    t.form->ShortName->setText("m");
    t.form->BSP->setText("a.bsp");
    // With CheckRules::ProfileSave the empty save location is not checked, so the first failure is
    // the missing arena.
    QCOMPARE(corvane::preBuildCheck(t.form->description(), CheckRules::ProfileSave).value_or(QString()),
             QString("Please select an Arena File to add."));
}

void SettingsTest::unwritableStoreIsReported()
{
    // A settings file below a regular file can never be written, not even by root.
    QTemporaryDir dir;
    // A regular file named "blocker" makes "blocker/Corvane.conf" impossible to create.
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString fileName = dir.filePath("blocker/Corvane.conf");

    DesktopPlatform desktop({fileName, dir.filePath("data"), QString()});
    // DesktopPlatform's writeSetting reports the failure by returning false.
    QVERIFY(!desktop.writeSetting("Settings", "chkSaveStatus", "1"));

    FakePlatform platform;
    // Every settings write now fails. SaveProfile writes fifteen keys, yet it must show exactly
    // one message.
    platform.failSettingsWrites = true;
    Form1 form(platform);
    form.ShortName->setText("m");
    form.SaveProfile("Prf1");
    const QStringList messages = platform.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith("48|Corvane|The settings could not be saved to \""));
    // The message names the settings file with native separators.
    QVERIFY(messages.first().contains(QDir::toNativeSeparators(platform.settingsFileName())));
}

void SettingsTest::unparsableLineIsNoWriteFailure()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("Corvane.conf");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The last line is not a key=value line. The write below must still succeed and land in the
    // file.
    file.write("[Settings]\nSaveLocation=/old/\n\\x\n");
    file.close();
    DesktopPlatform desktop({fileName, dir.filePath("data"), QString()});
    QVERIFY(desktop.writeSetting("Settings", "PK3orZIP", "PK3"));
    QCOMPARE(QSettings(fileName, QSettings::IniFormat).value("Settings/PK3orZIP").toString(), QString("PK3"));
}

void SettingsTest::failedWriteLeavesWhatTheFileHolds_data()
{
    // true makes the file read-only after one write; false puts the file's folder below a regular
    // file.
    QTest::addColumn<bool>("readOnlyFile");
    QTest::newRow("read-only file") << true;
    QTest::newRow("folder that cannot be made") << false;
}

// The real store: what the program shows and later writes after a failed
// write is what the file holds, not the value Qt kept in memory.
void SettingsTest::failedWriteLeavesWhatTheFileHolds()
{
    QFETCH(bool, readOnlyFile);
    QTemporaryDir dir;
    QString fileName = dir.filePath("config/Corvane.conf");
    QString held = "Profile 1";
    if (readOnlyFile) {
#ifdef Q_OS_UNIX
        // Permissions do not stop root, so the read-only case cannot fail when run as root.
        if (geteuid() == 0)
            QSKIP("permissions do not stop root");
#endif
        // Stores "stuck" in slot 1 before the file turns read-only, so held is what the file
        // really holds.
        QVERIFY(DesktopPlatform({fileName, dir.filePath("data"), QString()}).writeSetting("Profiles", "Prf1sname", "stuck"));
        held = "stuck";
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner));
    } else {
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // Nothing is ever written here, so held stays "Profile 1", the default of an unwritten
        // slot.
        fileName = dir.filePath("blocker/Corvane.conf");
    }
    struct Desktop : DesktopPlatform {
        using DesktopPlatform::DesktopPlatform;
        QStringList shown;
        // Records each message text and answers OK, so no dialog blocks the test.
        int messageBox(const QString &text, int, const QString &, const QString &) override
        {
            shown << text;
            return AnswerOk;
        }
    } desktop({fileName, dir.filePath("data"), QString()});
    SettingsStore store(desktop);
    // The clear fails and shows exactly one message.
    QVERIFY(!ClearProfile(store, 1));
    QCOMPARE(desktop.shown.size(), 1);
    // After the failure the store reads the file's value, not the empty value that was attempted.
    QCOMPARE(readSlotName(store, 1), held);
    if (readOnlyFile) {
        // Writable again: an unrelated write must not carry the lost value along.
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(desktop.writeSetting("Settings", "PK3orZIP", "PK3"));
        // A later successful write must not flush the failed clear along with it, so the file
        // still holds "stuck".
        QCOMPARE(QSettings(fileName, QSettings::IniFormat).value("Profiles/Prf1sname").toString(), QString("stuck"));
    }
}

// Longer than a text box holds by default (32,767 characters).
void SettingsTest::longStoredValuesComeBackWhole()
{
    TestForm t;
    t.activate();
    // 40,000 characters, more than the 32,767 noted above.
    const QString name = QString(40000, 'n');
    const QString file = QString(40000, 'f') + ".bsp";
    t.platform.writeSetting("Profiles", "Prf2sname", name);
    t.platform.writeSetting("Profiles", "Prf2BSP", file);
    t.platform.writeSetting("Profiles", "Prf2BSPP", "/m/" + file);
    t.form->LoadProfile("Prf2");
    QCOMPARE(t.form->ShortName->text(), name);
    QCOMPARE(slotText(t.form->BSP), file);
    // Saving into another slot must carry both long values over whole.
    t.form->SaveProfile("Prf3");
    QCOMPARE(t.platform.readSetting("Profiles", "Prf3sname", {}), name);
    QCOMPARE(t.platform.readSetting("Profiles", "Prf3BSP", {}), file);
}

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
