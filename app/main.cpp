// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Form1.h"
#include "package/SlotFacts.h"
#include "platform/DesktopLook.h"
#include "platform/DesktopPlatform.h"
#include "platform/Product.h"
#include "platform/RunningMark.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Built before the QApplication and held until main returns, so it spans the whole run, the
    // event loop included.
    const corvane::RunningMark running;
    // Called before the QApplication is built, ahead of any font setup the application object
    // does.
    corvane::preferNarrowingFontEngine();
    QApplication app(argc, argv);
    // Both names are the product name; Qt uses the pair to place per-user settings.
    QApplication::setOrganizationName(corvane::productName());
    QApplication::setApplicationName(corvane::productName());

    corvane::DesktopPlatformConfig config;
    config.stagingFolders = corvane::stagingFolderNames();
    // The platform is declared before the window built from it, so the window is destroyed first.
    corvane::DesktopPlatform platform(config);
    corvane::Form1 window(platform);
    // Positioned before show, so it first appears centred.
    corvane::centreOnScreen(window);
    window.show();
    return app.exec();
}
