// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace corvane {

// The window a new dialog belongs to: the modal one on top, else the
// program's main window. The active window will not do: under Wayland there
// is none while another program has the focus, and a dialog without a parent
// may then be buried under the main window, out of reach of the keys.
QWidget *ownerWindow();

} // namespace corvane
