// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "package/ExtraFilesTree.h"

#include "widgets/CaptionFit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>

namespace corvane {

namespace {

// Each root node keeps its key in column 0 under this role, apart from its shown text, so nodeKey
// reads the key even if the caption differs.
constexpr int keyRole = Qt::UserRole;

// The item is made without a parent; the tree takes ownership of it once addExtraFilesRoots adds
// it as a top-level item.
QTreeWidgetItem *rootNode(const QString &key, const QString &text)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, keyRole, key);
    return node;
}

} // namespace

QString unavailableNotice()
{
    // Every line, the last one included, ends in CR LF, and the first line also has a blank before
    // its break.
    return QStringLiteral("Sorry, this feature is not \r\navailable in this\r\nversion.\r\n");
}

QString unavailableNoticeAsShown()
{
    QString shown = unavailableNotice();
    // Each CR LF pair becomes a single LF. The result is three lines and a trailing break, "...not
    // \navailable in this\nversion.\n".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

void showExtraFilesUnavailable(const ExtraFilesTree &tree)
{
    QPlainTextEdit *notice = tree.Text3;
    notice->setFont(designFont(9.75));
    notice->setPlainText(unavailableNoticeAsShown());
    // Three lines of the larger face only just fit the box's height.
    notice->document()->setDocumentMargin(1);
    notice->setReadOnly(true);
    notice->setEnabled(false);
    notice->setFocusPolicy(Qt::NoFocus);
    // The trailing line break would otherwise bring up a scroll bar.
    notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notice->setAccessibleName(QStringLiteral("Notice"));
    // simplified() turns the breaks into single spaces, joins the blank at the end of the first
    // line into one space and drops the trailing break, so screen readers get one sentence.
    notice->setAccessibleDescription(unavailableNoticeAsShown().simplified());
    // The notice is raised above its sibling widgets, so it sits over the tree it shares the frame
    // with.
    notice->raise();

    // Disabling the buttons greys them out, and NoFocus keeps them out of the Tab chain; the order
    // of the list has no effect.
    for (QPushButton *button : {tree.Command10, tree.Command11, tree.Command9}) {
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
}

void addExtraFilesRoots(QTreeWidget *tree)
{
    // The key and the caption are the same text. "Textures" is added first, so it becomes the
    // first top-level item.
    tree->addTopLevelItem(rootNode(QStringLiteral("Textures"), QStringLiteral("Textures")));
    tree->addTopLevelItem(rootNode(QStringLiteral("Sounds"), QStringLiteral("Sounds")));
}

QString nodeKey(const QTreeWidgetItem *node)
{
    // A node that was added without the key role gives an empty string, because an invalid
    // QVariant converts to an empty string.
    return node->data(0, keyRole).toString();
}

} // namespace corvane
