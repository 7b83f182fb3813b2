#!/usr/bin/env bash
# The house limits on size: lists production functions over 80 lines (clang-tidy's
# readability-function-size, LineThreshold 80, over the build's compile_commands.json) and
# source files over 600 lines. Prints nothing when every function and file is within them.
# Usage: scripts/function_sizes.sh [folder...]   (default: every production folder)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
folders=("$@")
((${#folders[@]})) || folders=(core library engine generation services cli ui)
mapfile -t sources < <(find "${folders[@]}" -name '*.cpp' | sort)
headers="^$PWD/($(IFS='|'; echo "${folders[*]}"))/"
run-clang-tidy -quiet -p "$BUILD_DIR" -j "$(nproc)" -header-filter="$headers" \
  -checks='-*,readability-function-size' \
  -config='{CheckOptions: [{key: readability-function-size.LineThreshold, value: 80}]}' "${sources[@]}" 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' |
  awk -v root="$PWD/" '/warning: function .* exceeds/ { sub(root, ""); split($0, at, ": warning"); fn = $0;
                                                      sub(/.*function /, "", fn); sub(/ exceeds.*/, "", fn); where = at[1] }
                       /note: [0-9]+ lines/ && where != "" { n = $0; sub(/.*note: /, "", n); sub(/ lines.*/, "", n);
                                                             print where ": " fn " " n " lines"; where = "" }' | sort -u
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -exec wc -l {} + | awk '$2 != "total" && $1 > 600 {print $2 ": " $1 " lines"}'
