// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestForm.h"

#include "packaging/SizeEstimate.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

namespace {

// Slot lengths in the order readme, levelshot, AAS, BSP, arena, shader 1,
// shader 2; -1 leaves the slot empty.
using Lengths = QList<qint64>;

// Gives the three estimate labels in the order total size, compressed size, download time, which
// is the order every expected list uses.
QStringList shown(const Form1 &form)
{
    return {form.cursize->text(), form.zipsize->text(), form.downloadtime->text()};
}

// Fills the slots with files of the given lengths; big ones are sparse so the
// test stays fast. Returns false when the file system refuses a size.
bool fillSlots(TestForm &t, const Lengths &lengths)
{
    // Same order as Lengths, so lengths[i] fills boxes[i]; a shorter lengths list leaves the
    // trailing slots untouched.
    QLineEdit *const boxes[] = {t.form->ReadmeFile, t.form->Levelshot, t.form->AAS,    t.form->BSP,
                                t.form->ArenaFile,  t.form->Shader1,   t.form->Shader2};
    for (int i = 0; i < lengths.size(); ++i) {
        if (lengths[i] < 0)
            continue;
        const QString name = QStringLiteral("slot%1.file").arg(i);
        // The file starts empty and resize then sets its length, which for the large rows relies
        // on the file system keeping the unwritten bytes as holes.
        const QString path = t.platform.makeFile(name, QByteArray());
        QFile file(path);
        if (!file.resize(lengths[i]))
            return false;
        // The box gets the short name as its text and the full path, which the missing-file test
        // later reads back from the BSP box's Tag property.
        TestForm::fill(boxes[i], name, path);
    }
    return true;
}

// The placeholders the labels keep when no slot names an existing file.
const QStringList NoValue{"[value] MB", "[value] MB", "[value] mins at 33.6"};

} // namespace

class TestEstimate : public QObject {
    Q_OBJECT

private slots:
    void estimates_data();
    void estimates();
    void pressingTwiceGivesTheSameTexts();
    void screenReadersHearTheEstimate();
    void noFileShowsNoValueEvenAfterAnEstimate();
    void missingFileAddsNothing();
    void treeEntriesNeverCount();
    void numberText_data();
    void numberText();
    void plainNumberText_data();
    void plainNumberText();
    void leadingCharacters_data();
    void leadingCharacters();
};

// Worked example for the first row: 2048 + 1048576 = 1050624 bytes, or 1.0019 MiB, shown cut to
// four characters as "1.00". The BSP's 1 MiB compresses to 0.25, so a BSP counts at a quarter,
// while the 3 GiB row shows a readme counting whole.
void TestEstimate::estimates_data()
{
    QTest::addColumn<Lengths>("lengths");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("readme 2048 and BSP 1 MiB")
        << Lengths{2048, -1, -1, 1048576} << QStringList{"1.00 MB", "0.25 MB", "0.7 mins at 33.6"};
    // 3000 + 60000 + 500000 + 2000000 + 200 + 4000 = 2567200 bytes = 2.44827 MiB, which shows as
    // "2.44" and not as the rounded "2.45".
    QTest::newRow("six files, cut not rounded") << Lengths{3000, 60000, 500000, 2000000, 200, 4000, -1}
                                                << QStringList{"2.44 MB", "0.68 MB", "2.0 mins at 33.6"};
    // A whole number of MiB shows without decimals, so exactly 1048576 bytes reads "1" and not
    // "1.00".
    QTest::newRow("no readme, BSP of exactly 1 MiB")
        << Lengths{-1, -1, -1, 1048576} << QStringList{"1 MB", "0.25 MB", "0.7 mins at 33.6"};
    // One MiB each in levelshot, AAS, arena and both shaders compresses to 2.8 together; the next
    // row puts the levelshot alone at 0.7 per MiB.
    QTest::newRow("each slot's factor") << Lengths{-1, 1048576, 1048576, -1, 1048576, 1048576, 1048576}
                                        << QStringList{"5 MB", "2.8 MB", "8.5 mins at 33.6"};
    QTest::newRow("3 MiB levelshot is 2.1 MiB compressed")
        << Lengths{-1, 3145728} << QStringList{"3 MB", "2.1 MB", "6.4 mins at 33.6"};
    // 169967616 bytes is 162.09 MiB; the four-character cut leaves "162." with its trailing point,
    // while the minutes keep only their whole part, "123".
    QTest::newRow("123.5 minutes") << Lengths{-1, -1, -1, 169967616}
                                   << QStringList{"162. MB", "40.5 MB", "123 mins at 33.6"};
    QTest::newRow("1234.5 minutes") << Lengths{-1, -1, -1, 1698988032}
                                    << QStringList{"1620 MB", "405. MB", "1234 mins at 33.6"};
    // One byte is about 9.5E-07 MiB; the shown text is cut from the plain form without exponent,
    // giving "0.00".
    QTest::newRow("one byte, no exponent shown") << Lengths{1} << QStringList{"0.00 MB", "0.00 MB", "0.0 mins at 33.6"};
    QTest::newRow("empty file") << Lengths{0} << QStringList{"0 MB", "0 MB", "0 mins at 33.6"};
    // With everything in the readme slot the total and compressed sizes are equal, and all four
    // whole digits of the minutes, 9362, survive the three-character cut.
    QTest::newRow("3 GiB readme") << Lengths{3LL << 30} << QStringList{"3072 MB", "3072 MB", "9362 mins at 33.6"};
    QTest::newRow("12345 MB BSP") << Lengths{-1, -1, -1, 12945401447LL}
                                  << QStringList{"12345 MB", "3086 MB", "9406 mins at 33.6"};
}

void TestEstimate::estimates()
{
    QFETCH(Lengths, lengths);
    QFETCH(QStringList, expected);
    TestForm t;
    t.activate();
    // Only the very large rows need this; a refused resize skips the row instead of failing it.
    if (!fillSlots(t, lengths))
        QSKIP("the file system does not take a sparse file this big");
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), expected);
    // A successful estimate raises no message box.
    QVERIFY(t.platform.messages().isEmpty());
}

// AT-SPI reports what the accessibility interface says: the value as its
// name, the row caption as its description.
void TestEstimate::screenReadersHearTheEstimate()
{
    TestForm t;
    t.activate();
    QVERIFY(fillSlots(t, {2048, -1, -1, 1048576}));
    t.form->btnEstimate->click();
    const struct {
        QLabel *value;
        const char *name;
        const char *description;
    } rows[] = {{t.form->cursize, "1.00 MB", "Total Size:"},
                {t.form->zipsize, "0.25 MB", "Compressed Size:"},
                {t.form->downloadtime, "0.7 mins at 33.6", "Download time:"}};
    for (const auto &row : rows) {
        // The interface is queried the way assistive tools query it, so the test checks what is
        // reported and not only the label's text property.
        QAccessibleInterface *reported = QAccessible::queryAccessibleInterface(row.value);
        QVERIFY(reported);
        QCOMPARE(reported->text(QAccessible::Name), QString(row.name));
        QCOMPARE(reported->text(QAccessible::Description), QString(row.description));
    }
}

void TestEstimate::pressingTwiceGivesTheSameTexts()
{
    TestForm t;
    t.activate();
    QVERIFY(fillSlots(t, {3000, 60000, 500000, 2000000, 200, 4000, -1}));
    t.form->btnEstimate->click();
    const QStringList first = shown(*t.form);
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), first);

    // Without a readme the figures are still computed afresh, not left standing.
    TestForm::fill(t.form->ReadmeFile, QString(), QString());
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), (QStringList{"2.44 MB", "0.68 MB", "2.0 mins at 33.6"}));
}

void TestEstimate::noFileShowsNoValueEvenAfterAnEstimate()
{
    TestForm t;
    t.activate();
    // With every slot empty the estimate leaves the placeholders.
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), NoValue);
    QVERIFY(fillSlots(t, {2048, -1, -1, 1048576}));
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), (QStringList{"1.00 MB", "0.25 MB", "0.7 mins at 33.6"}));
    // ClearButton_Click empties the slots, so the next estimate falls back to the placeholders
    // instead of keeping the previous figures.
    t.form->ClearButton_Click();
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), NoValue);
}

void TestEstimate::missingFileAddsNothing()
{
    TestForm t;
    t.activate();
    QVERIFY(fillSlots(t, {-1, -1, -1, 1048576}));
    // Names and paths of files that do not exist count for nothing, so the figures match the
    // BSP-only row.
    TestForm::fill(t.form->ReadmeFile, "gone.txt", t.platform.root() + "/gone.txt");
    TestForm::fill(t.form->Levelshot, "gone.jpg", t.platform.root() + "/gone.jpg");
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), (QStringList{"1 MB", "0.25 MB", "0.7 mins at 33.6"}));

    // The BSP box's Tag property holds the path fillSlots gave it; deleting that file leaves no
    // existing file at all, so the labels fall back to the placeholders.
    QVERIFY(QFile::remove(t.form->BSP->property("Tag").toString()));
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), NoValue);
}

void TestEstimate::treeEntriesNeverCount()
{
    TestForm t;
    t.activate();
    QVERIFY(fillSlots(t, {2048, -1, -1, 1048576}));
    // 500000 bytes would add about 0.48 MiB if counted, enough to move the total away from "1.00".
    const QString texture = t.platform.makeFile("textures/big.tga", QByteArray(500000, 'x'));
    auto *item = new QTreeWidgetItem(QStringList{texture});
    item->setData(0, Qt::UserRole, texture);
    // Hangs the texture under the tree's first root; the figures must still come from the slots
    // alone.
    t.form->TreeView1->topLevelItem(0)->addChild(item);
    t.form->btnEstimate->click();
    QCOMPARE(shown(*t.form), (QStringList{"1.00 MB", "0.25 MB", "0.7 mins at 33.6"}));
}

void TestEstimate::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 1.0 << "1";
    QTest::newRow("fraction") << 0.5 << "0.5";
    QTest::newRow("no trailing zeros") << 2.25 << "2.25";
    // 2.0999999999999996 written with 15 significant digits rounds to 2.1.
    QTest::newRow("15 digits") << 2.0999999999999996 << "2.1";
    QTest::newRow("small, still plain") << 0.0001 << "0.0001";
    // Below 0.0001 the text switches to exponent form with a two-digit exponent.
    QTest::newRow("smaller: exponent") << 0.00001 << "1E-05";
    QTest::newRow("15 whole digits") << 123456789012345.0 << "123456789012345";
    // A 16-digit whole number no longer fits in 15 significant digits and goes to exponent form.
    QTest::newRow("16 whole digits") << 1234567890123456.0 << "1.23456789012346E+15";
}

void TestEstimate::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(corvane::numberText(value), text);
    bool ok = false;
    // The text must parse back to the same double as the value written with 15 significant digits,
    // so the conversion loses nothing beyond that precision.
    QCOMPARE(text.toDouble(&ok), QString::number(value, 'g', 15).toDouble());
    QVERIFY(ok);
}

void TestEstimate::plainNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 15 significant digits are kept, so 2.448272705078125 ends in ...813.
    QTest::newRow("ordinary") << 2.448272705078125 << "2.44827270507813";
    QTest::newRow("1E-05") << 0.00001 << "0.00001";
    // 1/1048576 is written out in full, to twenty decimal places, with no exponent.
    QTest::newRow("one byte in MiB") << 1.0 / 1048576 << "0.00000095367431640625";
    QTest::newRow("large") << 1e15 << "1000000000000000";
}

void TestEstimate::plainNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(corvane::plainNumberText(value), text);
}

void TestEstimate::leadingCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cut");
    // The length counts characters, the decimal point included.
    QTest::newRow("2.44…") << "2.448272705" << 4 << "2.44";
    QTest::newRow("0.68…") << "0.688352584" << 4 << "0.68";
    QTest::newRow("2.09… minutes") << "2.0978364" << 3 << "2.0";
    // When the cut falls just after the point, the point stays.
    QTest::newRow("12.5 minutes") << "12.5" << 3 << "12.";
    QTest::newRow("short") << "1" << 4 << "1";
    QTest::newRow("123.4 minutes") << "123.4" << 3 << "123";
    // Digits before the point are never cut: with length 3, "1234.5" keeps all four whole digits
    // and drops the point.
    QTest::newRow("1234.5 minutes") << "1234.5" << 3 << "1234";
    QTest::newRow("12345.6 MB") << "12345.6" << 4 << "12345";
    // The same holds for a whole number with no point.
    QTest::newRow("whole number longer than cut") << "98765" << 3 << "98765";
}

void TestEstimate::leadingCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, cut);
    QCOMPARE(corvane::leadingCharacters(text, length), cut);
}

QTEST_MAIN(TestEstimate)
#include "tst_estimate.moc"
