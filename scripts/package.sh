#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes Corvane's Debian package as Debian makes its own, from debian/ with
# dpkg-buildpackage and debhelper (Debian's hardening flags, its changelog,
# copyright and manual page), into build-deb/corvane_<version>_<arch>.deb.
# The source is copied into build-deb/ first, since dpkg-buildpackage writes
# into the folder above the source; the same commit makes the same package.
set -eu
cd "$(dirname "$0")/.."
repo=$PWD
sh scripts/deps.sh build-essential debhelper
out=$repo/build-deb
rm -rf "$out"
mkdir -p "$out/corvane"
if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$repo" ls-files -z | (cd "$repo" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$out/corvane"
else
  tar -cf - --exclude='./build*' . | tar -xf - -C "$out/corvane"
fi
(cd "$out/corvane" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) || {
  tail -40 "$out/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed (the whole log: $out/build.log)" >&2
  exit 1
}
ls "$out"/corvane_*.deb
