#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
cd "${CORVANE_BUILD:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure
