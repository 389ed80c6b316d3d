#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Power cuts around zip.exe and around the copy Create puts back, on a small
# ext4 made on a loop device: the filesystem is shut down without flushing
# its log (as xfstests' crash tests do) at chosen moments, then mounted
# again. After an exit 0 the package must be the new one, whole; cut
# half-way, the old one or the new one, whole. Needs root; exits 77
# (skipped, and says so) elsewhere.
# Usage: powercut.sh <zip.exe> <durable_copy>
set -eu
zip_exe=$1
durable_copy=$2
rounds=${CORVANE_POWERCUT_ROUNDS:-4}

skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the power-cut test needs root (loop devices, mounting); it runs in .ci/run"
for tool in mkfs.ext4 losetup mount umount xfs_io unzip; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/deps.sh)"
done

work=$(mktemp -d)
mnt="$work/mnt"
image="$work/fs.img"
mkdir -p "$mnt" "$work/stage/maps"
device=""
cleanup() {
  mountpoint -q "$mnt" && umount "$mnt" 2>/dev/null || true
  [ -n "$device" ] && losetup -d "$device" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

truncate -s 160M "$image"
mkfs.ext4 -q -F "$image"
device=$(losetup --find --show "$image" 2>/dev/null) || skip "no loop device can be had here"
mount_fs() { mount -t ext4 "$device" "$mnt"; }
mount_fs || skip "the loop device cannot be mounted here"
# Cuts the power: nothing not yet in the log survives.
cut() {
  xfs_io -x -c shutdown "$mnt"
  umount "$mnt"
  mount_fs
}

printf 'an earlier map\n' > "$work/stage/old.txt"
printf 'IBSP' > "$work/stage/maps/q3dm99.bsp"
head -c 30000000 /dev/urandom >> "$work/stage/maps/q3dm99.bsp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The package holds what it should, and every reader reads it whole.
holds() { # package entry...
  package=$1; shift
  [ -f "$package" ] && unzip -tq "$package" >/dev/null 2>&1 || return 1
  for entry in "$@"; do unzip -Z1 "$package" | grep -qx "$entry" || return 1; done
}

for round in $(seq "$rounds"); do
  pk3="$mnt/q3dm99.pk3"
  rm -f "$mnt"/*.pk3 "$mnt"/*.tmp
  (cd "$work/stage" && "$zip_exe" -q "$pk3" old.txt) || fail "round $round: the earlier package was not made"
  sync
  # A new package, then an updated one, each cut right after exit 0.
  rm -f "$pk3"
  (cd "$work/stage" && "$zip_exe" -q "$pk3" old.txt) && cut
  holds "$pk3" old.txt || fail "round $round: a new package made with exit 0 is gone after a power cut"
  sync
  (cd "$work/stage" && "$zip_exe" -q -1 "$pk3" maps/q3dm99.bsp) && cut
  holds "$pk3" old.txt maps/q3dm99.bsp ||
    fail "round $round: an update that ended with exit 0 is not there after a power cut"

  # Cut half-way through an update: the old package or the new one, whole.
  rm -f "$pk3"
  (cd "$work/stage" && "$zip_exe" -q "$pk3" old.txt)
  sync
  (cd "$work/stage" && exec "$zip_exe" -q -9 "$pk3" maps/q3dm99.bsp) 2>/dev/null & pid=$!
  sleep "0.$((round * 2))"
  xfs_io -x -c shutdown "$mnt"
  wait $pid 2>/dev/null && ended=0 || ended=$?
  umount "$mnt"
  mount_fs
  if [ "$ended" -eq 0 ]; then
    holds "$pk3" old.txt maps/q3dm99.bsp || fail "round $round: cut at exit 0, the update is lost"
  else
    holds "$pk3" old.txt || fail "round $round: cut half-way, the package is not whole"
  fi

  # The copy Create puts back, cut right after it says done.
  cp "$pk3" "$work/copy.pk3"
  (cd "$work/stage" && "$zip_exe" -q -0 "$pk3" maps/q3dm99.bsp) >/dev/null
  sync
  "$durable_copy" "$work/copy.pk3" "$pk3" && cut
  cmp -s "$work/copy.pk3" "$pk3" || fail "round $round: the package put back is not there after a power cut"
done
echo "powercut.sh: $rounds rounds, $failures failures"
[ "$failures" -eq 0 ]
