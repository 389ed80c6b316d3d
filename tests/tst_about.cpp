// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestForm.h"

#include "about/Aboutbox.h"
#include "about/HelpForm.h"
#include "widgets/LinkLabel.h"
#include "about/ProjectAddresses.h"
#include "widgets/CaptionFit.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

namespace {

// What the user sees of the About box, as one comparable list.
QStringList lookOf(Aboutbox &box)
{
    // The window title and size come first, then one entry per child widget in findChildren order.
    // Two showings therefore compare equal only if every control keeps its name, text, position,
    // size, bold and underline style, point size and visibility.
    QStringList look{box.windowTitle(), QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height())};
    for (QWidget *control : box.findChildren<QWidget *>()) {
        QString text;
        // Only labels and buttons contribute text. Any other widget leaves the text field empty
        // but still adds its geometry and font to the entry.
        if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        const QFont font = control->font();
        look << QStringLiteral("%1|%2|%3,%4 %5x%6|%7%8%9|%10")
                    .arg(control->objectName(), text)
                    .arg(control->x()).arg(control->y()).arg(control->width()).arg(control->height())
                    .arg(font.bold() ? "b" : "").arg(font.underline() ? "u" : "").arg(font.pointSizeF())
                    .arg(control->isVisible());
    }
    return look;
}

// This is the part of the prompt that must fit on the first wrapped line, so that "Email:" starts
// the second line.
QString feedbackFirstLine()
{
    return QStringLiteral("Problems, Comments suggestions?");
}

// The About box and the help window share this check. The prompt wraps after its first sentence,
// and the address label sits on the second line right after "Email:", in bold, without running
// past its parent's right edge.
void checkFeedbackLines(QLabel *prompt, QLabel *address)
{
    QCOMPARE(prompt->text(), QStringLiteral("Problems, Comments suggestions? Email:"));
    QVERIFY(prompt->wordWrap());
    const QFontMetrics metrics = prompt->fontMetrics();
    // If this line were wider than the label, the wrap would fall inside the sentence and "Email:"
    // would no longer head the second line.
    QVERIFY(metrics.horizontalAdvance(feedbackFirstLine()) <= prompt->width());
    QVERIFY(captionFits(prompt));
    // The address follows "Email:" on the second line without covering it.
    QVERIFY(address->x() >= prompt->x() + metrics.horizontalAdvance(QStringLiteral("Email:")));
    // The prompt's font line height gives where its second line starts. The address's top must lie
    // within 3 pixels of that point.
    QVERIFY(qAbs(address->y() - (prompt->y() + metrics.height())) <= 3);
    QCOMPARE(address->text(), feedbackAddress());
    QVERIFY(address->font().bold());
    QVERIFY(address->x() + address->width() <= address->parentWidget()->width());
}

} // namespace

// Each slot builds its own windows. cleanup runs after every slot and checks that none of them was
// left up.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void aboutBoxLooksTheSameEachTime();
    void aboutBoxLeavesOnlyByOk();
    void aboutBoxTexts();
    void helpWindow();
    void helpWindowFromMenu();

    void webLaunch_data();
    void webLaunch();
};

void AboutTest::cleanup()
{
    // QTRY_VERIFY polls until no modal dialog remains. A test that leaves one open fails here
    // instead of hanging the next test; then every top-level window must be hidden, and a failure
    // names it by objectName.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// Shows the About box twice from its menu action and compares the two looks. It also checks that
// the main form's short name survives and that nothing is launched.
void AboutTest::aboutBoxLooksTheSameEachTime()
{
    TestForm t;
    t.activate();
    t.form->ShortName->setText(QStringLiteral("dm_keep"));
    QList<QStringList> looks;
    for (int showing = 0; showing < 2; ++showing) {
        // The fake uses one queued script per shown dialog, so a new one is queued before each
        // trigger. It runs while the box is modal.
        t.platform.answerModal([&](QDialog &dialog) {
            auto &box = dynamic_cast<Aboutbox &>(dialog);
            // The test waits for the box to be active, so the widths and positions read below are
            // those of the shown window.
            QTRY_VERIFY(box.isActiveWindow());
            QCOMPARE(box.Label3->width(), box.Label1->width());
            QCOMPARE(box.Label5->width(), box.Label1->width());
            QCOMPARE(box.Label3->x(), twips(45));
            QCOMPARE(box.Label5->x(), twips(120));
            looks << lookOf(box);
            // label7 is this box's OK button (aboutBoxTexts checks its "&OK" text). Clicking it
            // must hide the box with an Accepted result.
            QTest::mouseClick(box.label7, Qt::LeftButton);
            QVERIFY(!box.isVisible());
            QCOMPARE(box.result(), int(QDialog::Accepted));
        });
        t.form->About->trigger();
    }
    // The fake records each modal dialog by name, so exactly two About boxes were shown and no
    // other dialog.
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("showModal")),
             (QStringList{"showModal Aboutbox", "showModal Aboutbox"}));
    QCOMPARE(looks.size(), 2);
    // The second showing must match the first exactly, so nothing drifts in size or layout between
    // showings.
    QCOMPARE(looks.at(1), looks.at(0));
    QCOMPARE(t.form->ShortName->text(), QStringLiteral("dm_keep"));
    QVERIFY(t.platform.commandLines().isEmpty());
}

// OK is the only way out. The box has no close, system-menu, minimize or maximize buttons and
// cannot be resized, and Escape, close() and reject() all leave it showing.
void AboutTest::aboutBoxLeavesOnlyByOk()
{
    FakePlatform platform;
    Aboutbox box(platform);
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.size(), QSize(twips(4740), twips(1785)));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    // close() returns false when the close is refused, so the box stays on screen.
    QVERIFY(!box.close());
    QVERIFY(box.isVisible());
    // Even a direct reject() call does not hide the box.
    box.reject();
    QVERIFY(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return); // OK is the default button
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void AboutTest::aboutBoxTexts()
{
    FakePlatform platform;
    Aboutbox box(platform);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Form_Activate is called by hand on the exposed box, as at showing time, before its texts and
    // layout are checked.
    box.Form_Activate();
    QCOMPARE(box.windowTitle(), QStringLiteral("About Corvane"));
    QCOMPARE(box.Label1->text(), QStringLiteral("Corvane for Quake 3 - 0.6"));
    QVERIFY(box.Label1->font().bold());
    QCOMPARE(box.Label1->font().pointSizeF(), 12.0);
    QCOMPARE(box.Label1->pos(), QPoint(twips(120), twips(105)));
    QCOMPARE(box.Label1->width(), box.Label1->sizeHint().width()); // sizes itself to its text
    QVERIFY(box.Label3->text().startsWith(QLatin1String("Programmed by ")));
    QVERIFY(box.Label5->text().startsWith(QLatin1String("Designed by ")));
    // Both credit lines must be bold, horizontally centred and shown whole according to
    // captionFits.
    for (QLabel *credit : {box.Label3, box.Label5}) {
        QVERIFY(credit->font().bold());
        QVERIFY(credit->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY2(captionFits(credit), qPrintable(credit->text()));
    }
    // In this box Label6 is the wrapped prompt and Label4 is the address after it.
    checkFeedbackLines(box.Label6, box.Label4);

    // The link shows the project's web address as its text and as its accessible name, so a screen
    // reader announces the destination.
    QCOMPARE(box.Label2->text(), projectWebAddress());
    QCOMPARE(box.Label2->accessibleName(), projectWebAddress());
    QVERIFY(box.Label2->font().bold());
    QVERIFY(box.Label2->font().underline());
    // On the default palette the link is pure blue.
    QCOMPARE(box.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // A dark desktop palette: a lighter blue, 4.7:1 against it (4.5:1 at least).
    QPalette dark = box.palette();
    // After a near-black window colour is set on the box, the link must switch to the lighter
    // blue. This shows that it follows palette changes made after construction.
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    box.setPalette(dark);
    QCOMPARE(box.Label2->palette().color(QPalette::WindowText), QColor(120, 120, 255));
    QCOMPARE(box.Label2->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(box.Label2->pos(), QPoint(twips(255), twips(1410)));
    QCOMPARE(box.Label2->size(), box.Label2->sizeHint());
    // The link must end before the OK button begins, so the two never overlap.
    QVERIFY(box.Label2->x() + box.Label2->width() <= box.label7->x());

    // The picture is 74x31 pixels here and in the help window alike.
    QCOMPARE(box.Picture1->pixmap().size(), QSize(74, 31));
    QCOMPARE(box.Picture1->pos(), QPoint(twips(3480), twips(480)));
    QCOMPARE(box.label7->text(), QStringLiteral("&OK"));
    QVERIFY(box.label7->font().bold());
    QCOMPARE(box.label7->geometry(), twipsRect(3840, 1320, 855, 375));
    QVERIFY(box.label7->isDefault());
    QVERIFY(box.rect().contains(box.Label1->geometry()));
    // Every child must pass captionFits and lie wholly inside the box's own rectangle.
    for (QWidget *control : box.findChildren<QWidget *>()) {
        QVERIFY2(captionFits(control), qPrintable(control->objectName()));
        QVERIFY2(box.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    // OK is clicked so that cleanup finds no visible window afterwards.
    box.label7->click();
}

// The help window is built directly, without a main form, and then checked for title, fixed size,
// texts, fonts and layout.
void AboutTest::helpWindow()
{
    HelpForm help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Help not implemented yet..."));
    QCOMPARE(help.size(), QSize(twips(3555), twips(2880)));
    QCOMPARE(help.minimumSize(), help.maximumSize());
    // Unlike the About box, the help window keeps its close button. It still cannot be minimized,
    // maximized or resized.
    QVERIFY(help.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!help.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!help.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(help.Label1->text(),
             QStringLiteral("Version 0.6 is a pre-release, and does not contain all the features to be implemented. "
                            "If you are a mapper and have any suggestions for features, please visit our website "
                            "(Help -> Online) and fill out the contact form"));
    QVERIFY(help.Label1->wordWrap());
    QCOMPARE(help.Label1->geometry(), twipsRect(120, 120, 3255, 975));
    QVERIFY2(captionFits(help.Label1), "the notice must show whole");
    // The feedback layout is the same as in the About box, but here Label2 is the prompt and
    // Label3 the address.
    checkFeedbackLines(help.Label2, help.Label3);
    QCOMPARE(help.Picture1->pixmap().size(), QSize(74, 31));
    QCOMPARE(help.Picture1->pos(), QPoint(twips(1080), twips(1200)));
    QCOMPARE(help.Command1->text(), QStringLiteral("Done"));
    QVERIFY(help.Command1->font().bold());
    QCOMPARE(help.Command1->geometry(), twipsRect(960, 2280, 1575, 495));
    for (QWidget *control : help.findChildren<QWidget *>()) {
        QVERIFY2(captionFits(control), qPrintable(control->objectName()));
        QVERIFY2(help.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // Done alone must hide the window.
    QTest::mouseClick(help.Command1, Qt::LeftButton);
    QVERIFY(!help.isVisible());
}

// Opens help twice from the menu. The shown dialog is found by object name and closed with its
// Done button, found through findChild.
void AboutTest::helpWindowFromMenu()
{
    TestForm t;
    t.activate();
    t.form->ShortName->setText(QStringLiteral("dm_keep"));
    for (int showing = 0; showing < 2; ++showing) {
        t.platform.answerModal([](QDialog &dialog) {
            QCOMPARE(dialog.objectName(), QStringLiteral("HelpForm"));
            auto *done = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
            QVERIFY(done);
            done->click();
            QVERIFY(!dialog.isVisible());
        });
        t.form->morehelp->trigger();
    }
    QCOMPARE(t.platform.callsStartingWith(QStringLiteral("showModal")),
             (QStringList{"showModal HelpForm", "showModal HelpForm"}));
    QCOMPARE(t.form->ShortName->text(), QStringLiteral("dm_keep"));
    // The form's short name and its two top-level tree items are unchanged, so showing help resets
    // nothing on the main form.
    QCOMPARE(t.form->TreeView1->topLevelItemCount(), 2);
}

// Each row says whether start.exe and then explorer.exe start, and lists the command lines
// expected. explorer.exe is tried only when start.exe fails, and a failure of both still produces
// no message.
void AboutTest::webLaunch_data()
{
    QTest::addColumn<bool>("startStarts");
    QTest::addColumn<bool>("explorerStarts");
    QTest::addColumn<QStringList>("expected");

    const QString start = QStringLiteral("start.exe https://corvane.example.org/");
    const QString explorer = QStringLiteral("explorer.exe https://corvane.example.org/");
    QTest::newRow("start opens it") << true << true << QStringList{start};
    QTest::newRow("no start.exe") << false << true << QStringList{start, explorer};
    QTest::newRow("neither starts") << false << false << QStringList{start, explorer};
}

void AboutTest::webLaunch()
{
    QFETCH(bool, startStarts);
    QFETCH(bool, explorerStarts);
    QFETCH(QStringList, expected);
    QCOMPARE(projectWebAddress(), QStringLiteral("https://corvane.example.org/"));

    // Queues two outcomes, the first for start.exe and the second for explorer.exe. The fake uses
    // them in launch order.
    auto script = [&](FakePlatform &platform) {
        platform.scriptLaunch(ProcessOutcome{startStarts, startStarts, 0, QString()});
        platform.scriptLaunch(ProcessOutcome{explorerStarts, explorerStarts, 0, QString()});
    };

    TestForm menu;
    menu.activate();
    // Drops what activation recorded, so the call count below covers only the launches.
    menu.platform.clearCalls();
    script(menu.platform);
    menu.form->Webhelp->trigger();
    QCOMPARE(menu.platform.commandLines(), expected);
    QCOMPARE(menu.platform.calls().size(), expected.size()); // no message, nothing else

    // A mouse click on the About box's link must give the same launches, on a fresh fake with the
    // same script.
    FakePlatform byLabel;
    script(byLabel);
    {
        Aboutbox box(byLabel);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.Label2, Qt::LeftButton);
        // OK closes the box before it goes out of scope.
        box.label7->click();
    }
    QCOMPARE(byLabel.commandLines(), expected);
    QCOMPARE(byLabel.calls().size(), expected.size());

    // A Space key press on the focused link must launch too, so the link works from the keyboard.
    FakePlatform byKey;
    script(byKey);
    {
        Aboutbox box(byKey);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(box.Label2, Qt::Key_Space);
        box.label7->click();
    }
    QCOMPARE(byKey.commandLines(), expected);
}

// QTEST_MAIN creates the application object that the widgets in these tests need.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
