// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace corvane {

// Moves a top-level window, frame included, to the middle of its screen.
void centreOnScreen(QWidget &window);

} // namespace corvane
