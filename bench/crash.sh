#!/bin/sh

# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Create ended by force, then Corvane started again and Create run once
# more, through the real window, builder, launcher, zip.exe and check:
#   prompt    Corvane killed at the wait prompt (zip.exe runs on)
#   progress  Corvane and zip.exe killed while zip.exe writes
#   alone     Corvane killed while zip.exe writes, zip.exe left alone
# Each time the second Create must succeed with every earlier entry kept,
# and nothing of the first may be left (staging, set-aside copies, journals,
# the archiver's unfinished file). Not a test: a measurement.
#   sh bench/crash.sh
set -eu
cd "$(dirname "$0")/.."
build=${CORVANE_BUILD:-build}
cmake --build "$build" --target corvane corvane_zip corvane_bench_hostile >/dev/null
create="$PWD/$build/bench/corvane_bench_hostile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/src" "$work/old"
head -c 100000000 /dev/urandom > "$work/src/q3dm99.bsp"
printf 'EAAS' > "$work/src/q3dm99.aas"
head -c 3000 /dev/zero > "$work/src/q3dm99.jpg"
printf 'A map.\r\n' > "$work/src/q3dm99.txt"
printf '{ map "q3dm99" }\n' > "$work/src/q3dm99.arena"
printf 'an earlier map\n' > "$work/old/q3dm98.txt"

failures=0
for case in prompt progress alone; do
  rm -rf "$work/out" "$work/data"
  mkdir -p "$work/out"
  (cd "$work/old" && zip -q "$work/out/q3dm99.pk3" q3dm98.txt)
  export QT_QPA_PLATFORM=offscreen
  if [ "$case" = prompt ]; then
    "$create" "$work" "$PWD/$build" crash-at-prompt >/dev/null 2>&1 || true
  else
    "$create" "$work" "$PWD/$build" >/dev/null 2>&1 & pid=$!
    while ! ls "$work/out/" | grep -q '\.tmp$'; do sleep 0.05; done
    zip=$(pgrep -P $pid -f zip.exe || true)
    kill -9 $pid
    [ "$case" = progress ] && [ -n "$zip" ] && kill -9 $zip
    wait $pid 2>/dev/null || true
  fi
  said=$("$create" "$work" "$PWD/$build" 2>&1)
  # An archiver left running finishes on its own; then nothing may be left.
  while pgrep -f "$PWD/$build/zip.exe" >/dev/null; do sleep 0.1; done
  left=$(cd "$work" && find data out -type f ! -name Corvane.conf ! -name q3dm99.pk3 ! -name '*.lock' | sort)
  kept=$(unzip -Z1 "$work/out/q3dm99.pk3" | sort | tr '\n' ' ')
  verdict=ok
  echo "$said" | grep -q Wexbridge && verdict="Create failed"
  [ -n "$left" ] && verdict="left behind: $left"
  unzip -tq "$work/out/q3dm99.pk3" >/dev/null || verdict="package damaged"
  case "$kept" in *q3dm98.txt*) ;; *) verdict="earlier entry lost: $kept" ;; esac
  case "$kept" in *maps/q3dm99.bsp*) ;; *) verdict="new entry missing: $kept" ;; esac
  echo "crash.sh: $case: $verdict"
  echo "$said" | grep -A8 "was ended in the middle" | sed 's/^/  /'
  [ "$verdict" = ok ] || failures=$((failures + 1))
done
echo "crash.sh: $failures of 3 cases failed"
