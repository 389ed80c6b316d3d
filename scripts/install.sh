#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes Corvane's Debian package (scripts/package.sh) and installs it
# system-wide, so it starts from the desktop's menu (and as `corvane` from a
# terminal).
set -eu
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "install.sh: installing Corvane needs root, and sudo is not installed." >&2
  echo "Run as root:  sh $PWD/scripts/install.sh" >&2
  exit 1
fi
sh scripts/package.sh
deb=$(ls "$PWD"/build-deb/corvane_*.deb)
. scripts/as-root.sh
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
echo "Corvane is installed: start it from the desktop's menu or run 'corvane'."
