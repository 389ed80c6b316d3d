// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestForm.h"

#include "packaging/CBrowseDlg.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace corvane;

namespace {

// The exact call the platform records when the folder browser opens: the call name, a blank, then
// the prompt. The tests compare recorded calls against it.
const QString Prompt = QStringLiteral("browseForFolder Please select the location to create the final file.");
// The recorded text of the message shown when the chosen folder does not exist. The error tests
// compare platform messages against it.
const QString NotThere =
    QStringLiteral("48|Verification Error|The specified directory does not exist; please try again.");

// Appends the native separator once, whatever folder already ends with, so callers use it only on
// paths that lack one. For example, "/tmp/x/maps" becomes "/tmp/x/maps/" on Unix.
QString withSeparator(const QString &folder)
{
    return folder + QDir::separator();
}

} // namespace

// Drives the save-location button Command8 with scripted browse answers. Each test then checks the
// text left in SaveLocation and the platform's recorded calls and messages.
class TestSaveLocation : public QObject {
    Q_OBJECT

private slots:
    void chosenFolderGetsOneSeparator_data();
    void chosenFolderGetsOneSeparator();
    void cancelKeepsOldLocation();
    void missingFolderBringsMessageAndNewBrowser();
    void cancelAfterErrorKeepsOldLocation();
    void hiddenFolderIsAccepted();
    void emptyFolderIsAccepted();
    void browserPassesPromptAndOwner();
    void mainWindowIsActiveAgain();
};

void TestSaveLocation::chosenFolderGetsOneSeparator_data()
{
    QTest::addColumn<QString>("relative"); // below the fake's root; "/" means the root of the file system
    QTest::addColumn<bool>("rootOfFileSystem");
    // The second row already ends with "/", so the expected text must not gain a second separator.
    QTest::newRow("/maps") << "maps" << false;
    QTest::newRow("/maps/") << "maps/" << false;
    // With rootOfFileSystem set, the test picks QDir::rootPath() itself. That path already ends
    // with a separator, so the expected text equals the chosen one.
    QTest::newRow("/") << QString() << true;
}

void TestSaveLocation::chosenFolderGetsOneSeparator()
{
    QFETCH(QString, relative);
    QFETCH(bool, rootOfFileSystem);
    // Each test builds its own TestForm, so scripted answers and recorded calls never carry over
    // between tests.
    TestForm t;
    t.activate();
    QString chosen;
    QString expected;
    if (rootOfFileSystem) {
        chosen = QDir::toNativeSeparators(QDir::rootPath());
        expected = chosen;
    } else {
        // The folder must really exist, because the click checks existence. A missing folder would
        // bring the not-there message and fail the messages check below.
        QVERIFY(QDir(t.platform.root()).mkpath("maps"));
        // For the "maps/" row, the conversion to native separators turns the trailing "/" into the
        // native one, so endsWith(QDir::separator()) holds and expected stays equal to chosen.
        chosen = QDir::toNativeSeparators(t.platform.root() + '/' + relative);
        expected = chosen.endsWith(QDir::separator()) ? chosen : withSeparator(chosen);
    }
    // Queues one answer, which the next browseForFolder call returns.
    t.platform.answerBrowse(chosen);
    t.form->Command8->click();
    QCOMPARE(t.form->SaveLocation->text(), expected);
    // Guards the root and trailing-slash rows against a doubled separator such as "//" on Unix.
    QVERIFY(!t.form->SaveLocation->text().endsWith(QString(QDir::separator()) + QDir::separator()));
    // Exactly one browser call was made, carrying the fixed prompt.
    QCOMPARE(t.platform.callsStartingWith("browseForFolder "), QStringList{Prompt});
    QVERIFY(t.platform.messages().isEmpty());
}

void TestSaveLocation::cancelKeepsOldLocation()
{
    TestForm t;
    t.activate();
    t.form->SaveLocation->setText("/old/place/");
    // An empty answer scripts the browser's cancel. The previous text must stay and no message may
    // appear.
    t.platform.answerBrowse(QString());
    t.form->Command8->click();
    QCOMPARE(t.form->SaveLocation->text(), QString("/old/place/"));
    QVERIFY(t.platform.messages().isEmpty());
}

void TestSaveLocation::missingFolderBringsMessageAndNewBrowser()
{
    TestForm t;
    t.activate();
    t.form->SaveLocation->setText("/old/place/");
    const QString missing = QDir::toNativeSeparators(t.platform.root() + "/not-there");
    const QString good = QDir::toNativeSeparators(t.platform.root());
    t.platform.answerBrowse(missing);
    t.platform.answerBrowse(good);
    // Clearing here drops the calls made by activate(), so the comparison below sees only the
    // click's calls, in order.
    t.platform.clearCalls();
    t.form->Command8->click();
    // The order shows the retry loop: browse, existence check, message, browse again, check again.
    // The second answer exists and ends the loop.
    QCOMPARE(t.platform.calls(), (QStringList{Prompt, "folderExists " + missing, "messageBox " + NotThere, Prompt,
                                              "folderExists " + good}));
    // Only the second, existing answer reaches SaveLocation.
    QCOMPARE(t.form->SaveLocation->text(), withSeparator(good));
}

void TestSaveLocation::cancelAfterErrorKeepsOldLocation()
{
    TestForm t;
    t.activate();
    t.form->SaveLocation->setText("/old/place/");
    // The first answer is a missing folder. The second is empty, so a cancel on the re-opened
    // browser ends the loop without touching the old text.
    t.platform.answerBrowse(QDir::toNativeSeparators(t.platform.root() + "/not-there"));
    t.platform.answerBrowse(QString());
    t.form->Command8->click();
    QCOMPARE(t.platform.messages(), QStringList{NotThere});
    // Two browser calls: the first one and the one opened after the message.
    QCOMPARE(t.platform.callsStartingWith("browseForFolder ").size(), 2);
    QCOMPARE(t.form->SaveLocation->text(), QString("/old/place/"));
}

void TestSaveLocation::hiddenFolderIsAccepted()
{
    TestForm t;
    t.activate();
    // A name beginning with a dot must still be accepted, since the folder exists.
    QVERIFY(QDir(t.platform.root()).mkpath(".hidden"));
    const QString hidden = QDir::toNativeSeparators(t.platform.root() + "/.hidden");
    t.platform.answerBrowse(hidden);
    t.form->Command8->click();
    QVERIFY(t.platform.messages().isEmpty());
    QCOMPARE(t.form->SaveLocation->text(), withSeparator(hidden));
}

void TestSaveLocation::emptyFolderIsAccepted()
{
    TestForm t;
    t.activate();
    // A folder with no entries still counts as existing.
    QVERIFY(QDir(t.platform.root()).mkpath("empty"));
    const QString empty = QDir::toNativeSeparators(t.platform.root() + "/empty");
    t.platform.answerBrowse(empty);
    t.form->Command8->click();
    QVERIFY(t.platform.messages().isEmpty());
    QCOMPARE(t.form->SaveLocation->text(), withSeparator(empty));
}

void TestSaveLocation::browserPassesPromptAndOwner()
{
    // Owner and prompt reach the platform as set; a path is cut at a NUL.
    struct Recorder : FakePlatform {
        // Starts as a non-null marker, so the comparison below proves the override stored the real
        // owner rather than leaving the member alone.
        QWidget *owner = reinterpret_cast<QWidget *>(1);
        QString browseForFolder(const QString &prompt, QWidget *o) override
        {
            owner = o;
            // Delegates so the queued answer and the recorded call still come from FakePlatform.
            return FakePlatform::browseForFolder(prompt, o);
        }
    } platform;
    QWidget window;
    // Uses CBrowseDlg on its own, without a form, against the recording platform.
    CBrowseDlg browser(platform);
    browser.ParentHWnd(&window);
    browser.Prompt("Pick one");
    // The answer holds an embedded NUL, so ShowBrowseDlg must return only "/maps".
    platform.answerBrowse(QString("/maps") + QChar(u'\0') + "rest");
    QCOMPARE(browser.ShowBrowseDlg(), QString("/maps"));
    QCOMPARE(platform.owner, &window);
    QCOMPARE(platform.calls(), QStringList{"browseForFolder Pick one"});
}

void TestSaveLocation::mainWindowIsActiveAgain()
{
    // A browser that leaves another window active behind it.
    struct StealingFocus : FakePlatform {
        // A second top-level window that takes activation during the browser call.
        QWidget other;
        QString browseForFolder(const QString &prompt, QWidget *owner) override
        {
            other.show();
            other.activateWindow();
            // Only a warning: if activation is refused, the checks below still run.
            if (!QTest::qWaitForWindowActive(&other))
                qWarning("the other window did not become active");
            return FakePlatform::browseForFolder(prompt, owner);
        }
    } platform;
    Form1 form(platform);
    form.Form_Activate();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus is set on the button before the click, so the focus check afterwards shows it came
    // back to this same widget.
    form.Command8->setFocus();
    platform.answerBrowse(QString());
    form.Command8->click();
    // Polls, since reactivation by the window system may arrive after click() returns.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(QApplication::focusWidget(), form.Command8);
    platform.other.hide();
}

QTEST_MAIN(TestSaveLocation)
#include "tst_savelocation.moc"
