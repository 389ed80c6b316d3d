// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace corvane {

// Makes a file that was just written or renamed into place survive a power
// cut: its data, and its name in its folder. False when the system says it
// could not.
bool makeDurable(const QString &nativePath);

} // namespace corvane
