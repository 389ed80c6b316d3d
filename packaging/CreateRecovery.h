// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Platform.h"

namespace corvane {

// Puts right what the Create of a Corvane that ended in its middle left,
// from that Corvane's journal: the staged copies it made (only those still
// as it made them) and the staging folders it made, the archiver's
// unfinished file once no such archiver runs, and each set-aside copy, put
// back where the archive it stands for is gone or no longer whole, else
// dropped. Says what it did in one message; nothing when nothing was left.
void recoverEndedCreates(Platform &platform);

} // namespace corvane
