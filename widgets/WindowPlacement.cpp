// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace corvane {

void centreOnScreen(QWidget &window)
{
    // A window not yet on a screen falls back to the primary screen; with no screen at all it
    // stays where it is.
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // Centres the frame rectangle, then moves by its top left, because move positions the window's
    // frame.
    window.move(frame.topLeft());
}

} // namespace corvane
