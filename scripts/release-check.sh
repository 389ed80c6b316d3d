#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the release as Debian's tools see it: the tree's licensing (reuse
# lint), the Debian package (lintian --pedantic: no error, no warning), its
# AppStream metadata (appstreamcli validate --pedantic: no error, no
# warning), and that the same commit makes a byte-identical package twice.
set -eu
cd "$(dirname "$0")/.."
# reuse asks git which files are the project's, not the builds'.
sh scripts/deps.sh git reuse lintian appstream debhelper
say() { echo "release-check.sh: $*"; }
fail() { say "$*" >&2; exit 1; }

mkdir -p build-deb
reuse lint >build-deb/reuse.log 2>&1 || { cat build-deb/reuse.log >&2; fail "reuse lint finds the tree not compliant"; }
say "reuse lint: compliant"

sh scripts/package.sh >/dev/null
deb=$(ls build-deb/corvane_*.deb)
first=$(sha256sum "$deb" | cut -d' ' -f1)
sh scripts/package.sh >/dev/null
second=$(sha256sum "$deb" | cut -d' ' -f1)
[ "$first" = "$second" ] || fail "two builds of one commit differ: $first, then $second"
say "two package builds are byte-identical ($first)"

lintian --pedantic --info "$deb" >build-deb/lintian.log 2>&1 || true
if grep -E '^(E|W): ' build-deb/lintian.log >&2; then
  fail "lintian reports errors or warnings on $(basename "$deb")"
fi
say "lintian --pedantic: no error, no warning ($(grep -c -E '^[IPXO]: ' build-deb/lintian.log || true) notes)"

dpkg-deb -x "$deb" build-deb/root
metainfo=$(ls build-deb/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --pedantic --no-net "$metainfo" >build-deb/appstream.log 2>&1 ||
  { cat build-deb/appstream.log >&2; fail "appstreamcli finds the metadata invalid"; }
if grep -E '^(E|W): ' build-deb/appstream.log >&2; then
  fail "appstreamcli reports errors or warnings"
fi
say "appstreamcli validate --pedantic: valid"
