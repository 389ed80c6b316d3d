// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace corvane {

class Platform;

// Opens the project web page: "start.exe" first, "explorer.exe" when that
// starts no task. Neither failure is reported.
void launchWebPage(Platform &platform);

} // namespace corvane
