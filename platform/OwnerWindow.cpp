// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/OwnerWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace corvane {

QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The first visible main window is taken; hidden ones are skipped so the dialog is not
    // parented to a window nobody sees.
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window) && window->isVisible())
            return window;
    }
    // Only when no main window shows does the active window serve, and it may be null.
    return QApplication::activeWindow();
}

} // namespace corvane
