#!/usr/bin/env bash
# Lean files: every built-in preset generated from each benchmark source, its pictures' total bytes
# beside the same pictures after `optipng -o2` (PNG files as they are; the PNG elements inside ICO
# and ICNS files optimised one by one, their other bytes counted as they are), and the ratio.
# Every preset should stay within 5 % (ratio at most 1.05); the last column says so. A picture its
# template writes as 32-bit on purpose (keepAlpha: the Play Store icon) is optimised with
# `optipng -nc`, which keeps its colour type: a 24-bit copy would not be the file the platform asks for.
#
#   bench/preset_sizes.sh [SOURCE...]      default: the shared benchmark's icon.svg, icon-2048.png
#                                          and photo-2048.jpg
#
# Environment: CLI (default build/cli/xolDudi-cli, built when missing), SHARED_BENCH (default
# ../shared/bench beside the repository), PRESETS (default: every preset), JOBS (optipng runs at
# once, default 2). Needs optipng (scripts/deps.sh installs it).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SHARED_BENCH=${SHARED_BENCH:-$repo/../shared/bench}
CLI=${CLI:-$repo/build/cli/xolDudi-cli}
JOBS=${JOBS:-2}
command -v optipng >/dev/null || { echo "preset_sizes.sh: optipng is missing (scripts/deps.sh)" >&2; exit 2; }
[[ -x $CLI ]] || cmake --build "$repo/build" --target xolDudi-cli --parallel 2

sources=("$@")
if ((${#sources[@]} == 0)); then
  sources=("$SHARED_BENCH/sources/icon.svg" "$SHARED_BENCH/sources/icon-2048.png" "$SHARED_BENCH/sources/photo-2048.jpg")
fi
work=$(mktemp -d /tmp/xol-preset-sizes.XXXXXX)
trap 'rm -rf "$work"' EXIT
presets=${PRESETS:-$("$CLI" presets --json | jq -r '.[].key' | tr '\n' ' ')}

# Splits the PNG elements out of every ICO and ICNS file below $1 into $2 (one file each) and prints
# the bytes of those files that are not PNG elements.
split_containers() {
  python3 - "$1" "$2" <<'PY'
import os, struct, sys
root, out = sys.argv[1], sys.argv[2]
rest = 0
count = 0
for folder, _, files in os.walk(root):
    for name in files:
        path = os.path.join(folder, name)
        data = open(path, "rb").read()
        elements = []
        if name.endswith(".ico"):
            for i in range(struct.unpack("<H", data[4:6])[0]):
                size, offset = struct.unpack("<II", data[6 + 16 * i + 8:6 + 16 * i + 16])
                elements.append(data[offset:offset + size])
        elif name.endswith(".icns"):
            at = 8
            while at + 8 <= len(data):
                length = struct.unpack(">I", data[at + 4:at + 8])[0]
                elements.append(data[at + 8:at + length])
                at += length
        else:
            continue
        pngs = [e for e in elements if e.startswith(b"\x89PNG")]
        for element in pngs:
            count += 1
            open(os.path.join(out, "element-%04d.png" % count), "wb").write(element)
        rest += len(data) - sum(len(e) for e in pngs)
print(rest)
PY
}

printf '| %-15s | %-10s | %5s | %11s | %15s | %6s | %-6s |\n' source preset files bytes "after optipng" ratio "≤ 5 %"
printf '| %s | %s | %s | %s | %s | %s | %s |\n' --------------- ---------- ----- ----------- --------------- ------ ------
worst=0
for source in "${sources[@]}"; do
  for preset in $presets; do
    out="$work/out" opt="$work/opt"
    rm -rf "$out" "$opt"
    mkdir -p "$opt"
    "$CLI" --data-dir "$work/data" generate --preset "$preset" "$source" "$out" >/dev/null 2>&1 || true
    files=$(find "$out" -type f \( -name '*.png' -o -name '*.ico' -o -name '*.icns' \) | wc -l)
    ours=$(find "$out" -type f \( -name '*.png' -o -name '*.ico' -o -name '*.icns' \) -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    # optipng works on copies: PNG files and the PNG elements of the icon files.
    keep=$("$CLI" presets --json | jq -r --arg key "$preset" \
      '.[] | select(.key == $key) | .templates[] | select(.options.keepAlpha == true) | .path')
    n=0
    while IFS= read -r -d '' png; do
      n=$((n + 1))
      if grep -qxF "${png#"$out"/}" <<<"$keep"; then cp "$png" "$opt/rgba-$n.png"; else cp "$png" "$opt/file-$n.png"; fi
    done < <(find "$out" -type f -name '*.png' -print0)
    rest=$(split_containers "$out" "$opt")
    find "$opt" -name '*.png' ! -name 'rgba-*' -print0 | xargs -0 -r -n 1 -P "$JOBS" optipng -quiet -o2
    find "$opt" -name 'rgba-*.png' -print0 | xargs -0 -r -n 1 -P "$JOBS" optipng -quiet -o2 -nc
    optimised=$(( $(find "$opt" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}') + rest ))
    ratio=$(awk -v a="$ours" -v b="$optimised" 'BEGIN {printf "%.3f", (b > 0 ? a / b : 0)}')
    within=$(awk -v r="$ratio" 'BEGIN {print (r <= 1.05 ? "yes" : "NO")}')
    worst=$(awk -v r="$ratio" -v w="$worst" 'BEGIN {print (r > w ? r : w)}')
    printf '| %-15s | %-10s | %5d | %11d | %15d | %6s | %-6s |\n' "$(basename "$source")" "$preset" "$files" "$ours" "$optimised" "$ratio" "$within"
  done
done
echo
echo "largest ratio: $worst"
awk -v w="$worst" 'BEGIN {exit (w <= 1.05 ? 0 : 1)}'
