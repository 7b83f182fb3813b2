#!/usr/bin/env bash
# How sharp small outputs are: PSNR (dB) and SSIM of our 16/32/48/180 PNGs, of the 16/32/48 frames
# of our favicon.ico and the 16/32 elements of our ICNS, against a high-quality reference (an SVG
# rendered at 4096 px, or the raster source, shrunk with Lanczos in linear light), beside the
# sharp (libvips) peer of the shared benchmark making the same PNGs. Metrics over premultiplied
# RGBA (bench/image_quality). Also the fringe of a white shape on transparency shrunk to 16..48.
#
#   bench/quality.sh [SOURCE...]   default: the shared benchmark's three pictures and Tango's
#                                  emblem-favorite.svg (fetched with apt-get download, cached)
# Environment: CLI (default build/cli/xolDudi-cli), SHARED_BENCH (../shared/bench), PEER=0 skips sharp.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SHARED_BENCH=${SHARED_BENCH:-$repo/../shared/bench}
CLI=${CLI:-$repo/build/cli/xolDudi-cli}
QUALITY=${QUALITY:-$repo/build/bench/image_quality}
PEER=${PEER:-1}
[[ -x $CLI && -x $QUALITY ]] || cmake --build "$repo/build" --target xolDudi-cli image_quality --parallel 2

work=$(mktemp -d /tmp/xol-quality.XXXXXX)
trap 'rm -rf "$work"' EXIT
cache=${XDG_CACHE_HOME:-$HOME/.cache}/xoldudi-bench
mkdir -p "$cache"

sources=("$@")
if ((${#sources[@]} == 0)); then
  sources=("$SHARED_BENCH/sources/icon.svg" "$SHARED_BENCH/sources/icon-2048.png" "$SHARED_BENCH/sources/photo-2048.jpg")
  emblem=$cache/emblem-favorite.svg
  if [[ ! -f $emblem ]]; then
    (cd "$work" && apt-get download tango-icon-theme >/dev/null 2>&1 && dpkg -x tango-icon-theme_*.deb tango &&
      cp tango/usr/share/icons/Tango/scalable/emblems/emblem-favorite.svg "$emblem") || true
  fi
  [[ -f $emblem ]] && sources+=("$emblem")
fi

sizes=(16 32 48 180)
set_file=$work/set.json
{
  echo '['
  for s in "${sizes[@]}"; do echo "  {\"name\": \"p$s.png\", \"format\": \"png\", \"width\": $s, \"height\": $s, \"fit\": \"resize\", \"mode\": \"pad\"},"; done
  echo '  {"name": "favicon.ico", "format": "ico", "width": 48, "height": 48, "fit": "resize", "mode": "pad", "icoSizes": [16, 32, 48]},'
  echo '  {"name": "app.icns", "format": "icns", "width": 64, "height": 64, "fit": "resize", "mode": "pad"}'
  echo ']'
} >"$set_file"
peer_set=$work/peer-set.json
{
  echo '['
  for s in "${sizes[@]}"; do
    comma=,; [[ $s == "${sizes[-1]}" ]] && comma=
    echo "  {\"name\": \"p$s.png\", \"format\": \"png\", \"width\": $s, \"height\": $s, \"fit\": \"resize\", \"mode\": \"pad\"}$comma"
  done
  echo ']'
} >"$peer_set"
if [[ $PEER != 0 && ! -d $SHARED_BENCH/peers/sharp/node_modules/sharp ]]; then
  (cd "$SHARED_BENCH/peers/sharp" && npm ci --no-audit --no-fund >/dev/null 2>&1) || PEER=0
fi

metric() { "$QUALITY" "$1" "$2" 2>/dev/null || echo "- -"; }

printf "%-22s %4s  %-14s %-14s %-14s %-14s\n" source side "ours PNG" "ours ICO" "ours ICNS" "sharp PNG"
for source in "${sources[@]}"; do
  name=$(basename "$source")
  dir=$work/$name
  mkdir -p "$dir"
  case $source in
    *.svg | *.svgz) rsvg-convert -w 4096 -h 4096 --keep-aspect-ratio "$source" -o "$dir/master.png" ;;
    *) convert "$source" "$dir/master.png" ;;
  esac
  data=$(mktemp -d "$work/data.XXXXXX")
  "$CLI" --data-dir "$data" generate --set "$set_file" "$source" "$dir/ours" >/dev/null
  [[ $PEER != 0 ]] && node "$SHARED_BENCH/peers/sharp/index.js" "$peer_set" "$source" "$dir/sharp" >/dev/null 2>&1 || true
  # The ICNS elements of 16 (icp4) and 32 (icp5) pixels, as PNG files.
  python3 - "$dir/ours/app.icns" "$dir" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 8
while at + 8 <= len(data):
    kind, length = data[at:at + 4].decode('latin-1'), struct.unpack('>I', data[at + 4:at + 8])[0]
    side = {'icp4': 16, 'icp5': 32}.get(kind)
    if side: open(f'{sys.argv[2]}/icns{side}.png', 'wb').write(data[at + 8:at + length])
    at += max(length, 8)
PY
  frame=0
  for s in "${sizes[@]}"; do
    # The reference: fitted into the square (aspect kept, centred on transparency), in linear light.
    convert "$dir/master.png" -colorspace RGB -filter Lanczos -resize "${s}x${s}" -colorspace sRGB \
      -background none -gravity center -extent "${s}x${s}" "$dir/ref$s.png"
    png=$(metric "$dir/ref$s.png" "$dir/ours/p$s.png")
    ico="- -"; icns="- -"
    if ((s <= 48)); then
      ico=$(metric "$dir/ref$s.png" "$dir/ours/favicon.ico[$frame]")
      frame=$((frame + 1))
      [[ -f $dir/icns$s.png ]] && icns=$(metric "$dir/ref$s.png" "$dir/icns$s.png")
    fi
    peer="- -"
    [[ -f $dir/sharp/p$s.png ]] && peer=$(metric "$dir/ref$s.png" "$dir/sharp/p$s.png")
    printf "%-22s %4s  %-14s %-14s %-14s %-14s\n" "$name" "$s" "$png" "$ico" "$icns" "$peer"
  done
done

# A white disc on transparency: shrunk, its edge may lose opacity but never gain grey.
convert -size 512x512 xc:none -fill white -draw "circle 256,256 256,40" "$work/white-disc.png"
data=$(mktemp -d "$work/data.XXXXXX")
"$CLI" --data-dir "$data" generate --set "$set_file" "$work/white-disc.png" "$work/disc" >/dev/null
printf "fringe of a white disc (largest distance from white of a visible pixel, 0..255):"
for s in 16 32 48; do printf " %s: %s" "$s" "$("$QUALITY" --fringe "$work/disc/p$s.png")"; done
echo
