#!/usr/bin/env bash
# Saves screenshots of the desktop program's main states as PNG files under docs/screenshots/:
# starts a virtual X server (Xvfb), gives the program a fresh data folder, runs the screenshot
# tours (empty window, each dialog, the progress page, a toast; then a populated library at 808 x
# 560, 1280 x 720 and 1920 x 1080, a dropped preview, each editor, the presets, a generation and
# sources that could not be read, in English and in Japanese ("-ja"); then the same window on a
# 1440 x 900 screen at scale 2 ("-scale2")) and takes one shot of the whole virtual screen with
# the program itself running.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
OUT="${1:-docs/screenshots}"
if [ ! -x "$BUILD_DIR/tools/screenshots/xolDudi-screens" ] || [ ! -x "$BUILD_DIR/ui/xolDudi" ] || [ ! -x "$BUILD_DIR/tools/screenshots/xolDudi-views-screens" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" --target xolDudi xolDudi-screens xolDudi-views-screens --parallel 2
fi
mkdir -p "$OUT"
DATA="$(mktemp -d)"
RUNTIME="$(mktemp -d)"
chmod 700 "$RUNTIME"
trap 'rm -rf "$DATA" "$RUNTIME"' EXIT
export XOLDUDI_DATA_DIR="$DATA" XOLDUDI_NO_STATS=1 XDG_RUNTIME_DIR="$RUNTIME" QT_QPA_PLATFORM=xcb

# the window and its pages, then the main view in English and Japanese, on a screen where a
# 1920 × 1080 window fits
xvfb-run -a -s "-screen 0 1920x1200x24" bash -c '
  set -e
  "$0/tools/screenshots/xolDudi-screens" "$1"
  # the main view with a populated library, a dropped preview, each editor, a generation
  XOLDUDI_DATA_DIR="$(mktemp -d -p "$XOLDUDI_DATA_DIR")" "$0/tools/screenshots/xolDudi-views-screens" "$1"
  XOLDUDI_DATA_DIR="$(mktemp -d -p "$XOLDUDI_DATA_DIR")" "$0/tools/screenshots/xolDudi-views-screens" "$1" --lang ja-JP --suffix -ja
  "$0/ui/xolDudi" & pid=$!
  sleep 3
  import -window root "$1/desktop.png"
  kill "$pid"
' "$BUILD_DIR" "$OUT"
# a 1440 × 900 screen at scale 2: the window as large as the screen lets it be
xvfb-run -a -s "-screen 0 1440x900x24" bash -c '
  set -e
  for lang in en-US ja-JP; do
    suffix=""; [ "$lang" = ja-JP ] && suffix="-ja"
    QT_SCALE_FACTOR=2 XOLDUDI_DATA_DIR="$(mktemp -d -p "$XOLDUDI_DATA_DIR")" \
      "$0/tools/screenshots/xolDudi-views-screens" "$1" --lang "$lang" --suffix "$suffix" --scaled
  done
' "$BUILD_DIR" "$OUT"
ls -1 "$OUT"
