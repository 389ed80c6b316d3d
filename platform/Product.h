// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace corvane {

// The product's name: message-box titles, the settings store's organisation
// and application, the picture's accessible name.
inline QString productName()
{
    return QStringLiteral("Corvane");
}

} // namespace corvane
