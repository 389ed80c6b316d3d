// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DesktopLook.h"

#include <QByteArray>
#include <QtGlobal>

namespace corvane {

void preferNarrowingFontEngine()
{
#ifdef Q_OS_WIN
    // An unset or empty variable counts as not asked for; the value only takes effect if it is set
    // before the application object reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=gdi");
#endif
}

} // namespace corvane
