#!/usr/bin/env bash
# Saves screenshots of the desktop program's main states as PNG files under docs/screenshots/:
# starts a virtual X server (Xvfb), gives the program a fresh data folder, runs the screenshot
# tours (empty window, each dialog, the progress page, a toast; then a populated library, a
# dropped preview, each editor and a generation in progress) and takes one shot of the whole
# virtual screen with the program itself running.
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

xvfb-run -a -s "-screen 0 1440x900x24" bash -c '
  set -e
  "$0/tools/screenshots/xolDudi-screens" "$1"
  # the main view with a populated library, a dropped preview, each editor, a generation
  XOLDUDI_DATA_DIR="$(mktemp -d -p "$XOLDUDI_DATA_DIR")" "$0/tools/screenshots/xolDudi-views-screens" "$1"
  "$0/ui/xolDudi" & pid=$!
  sleep 3
  import -window root "$1/desktop.png"
  kill "$pid"
' "$BUILD_DIR" "$OUT"
ls -1 "$OUT"
