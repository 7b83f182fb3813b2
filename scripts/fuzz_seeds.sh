#!/usr/bin/env bash
# Remakes the seed corpora under fuzz/corpus/: the project's own writers (fuzz_make_seeds from the
# normal build) and small pictures drawn by ImageMagick. No third-party sample files. The hostile
# export and set files of fuzz/regressions/ are remade too.
# Usage: scripts/fuzz_seeds.sh   (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
C=fuzz/corpus
mkdir -p "$C"/{codec,settings_file,export_file,icon_set,pe_resources,ico_directory,engine_decode}
"$BUILD_DIR"/fuzz/fuzz_make_seeds "$C" fuzz/regressions

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
# Pictures: tiny, in every format the engine reads from memory.
convert -size 8x8 xc:'#ff000080' "$tmp/a.png"
convert -size 6x4 gradient:red-blue "$tmp/g.png"
for f in png gif jpg bmp tga tiff webp; do convert "$tmp/g.png" "$C/engine_decode/gradient.$f"; done
convert "$tmp/a.png" "$C/engine_decode/alpha.png"
convert -size 4x4 xc:white -colors 2 "$C/engine_decode/two-colours.gif"
convert -delay 10 -size 4x4 xc:red xc:blue "$C/engine_decode/animated.gif"
command -v avifenc >/dev/null && avifenc -s 10 "$tmp/g.png" "$C/engine_decode/gradient.avif" >/dev/null
printf '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="4" fill="red"/></svg>' \
  > "$C/engine_decode/rect.svg"
printf 'not a picture at all\n' > "$C/engine_decode/text.txt"
# Icon files: one frame, several sizes and depths, a PNG frame.
convert "$tmp/g.png" "$C/ico_directory/one-frame.ico"
convert -size 16x16 xc:red -size 8x8 xc:'#00ff0080' "$C/ico_directory/two-frames.ico"
convert -size 4x4 xc:blue -colors 4 -type Palette "$C/ico_directory/palette.ico"
convert "$tmp/a.png" -define icon:auto-resize=16 "$C/ico_directory/auto.ico"
cp "$C/ico_directory/two-frames.ico" "$C/engine_decode/two-frames.ico"
# Icon sets: valid and refused lists.
I=$C/icon_set
echo '[{"name":"favicon","format":"ico","width":32,"height":32}]' > "$I/one.json"
echo '[{"name":"a.png","format":"png","width":16,"height":16,"fit":"none","mode":"crop","folder":"web/small"},
{"name":"b","format":"webp","width":512,"height":256,"fit":"resize","mode":"pad"}]' > "$I/two.json"
echo '[{"name":"..","format":"gif","width":0,"height":70000}]' > "$I/bad-values.json"
echo '[{"name":"x","format":"tiff","width":8,"height":8,"folder":"../up"}]' > "$I/folder-up.json"
echo '{"name":"not a list"}' > "$I/object.json"
echo '[]' > "$I/empty.json"
echo '[{"name":"x",' > "$I/truncated.json"
echo '[{"name":"\u001b]0;t\u0007","format":"bmp","width":1,"height":1},{"name":"y","format":"jpg","width":9,"height":9,"extra":[1,2,{"z":null}]}]' > "$I/control.json"
for d in "$C"/*; do echo "$(basename "$d"): $(ls "$d" | wc -l) files, $(du -sk "$d" | cut -f1) KiB"; done
