// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/WebLaunch.h"

#include "about/ProjectAddresses.h"
#include "platform/Platform.h"

namespace corvane {

// The first launch counts only if it returned a result, that result reports started, and its task
// id is non-zero. Any other outcome falls through to the second launch, whose result is dropped.
void launchWebPage(Platform &platform)
{
    const QString address = projectWebAddress();
    const auto first = platform.launch(QStringLiteral("start.exe ") + address, WindowStyle::Hidden);
    if (first && first->started() && first->taskId() != 0)
        return;
    platform.launch(QStringLiteral("explorer.exe ") + address, WindowStyle::Hidden);
}

} // namespace corvane
