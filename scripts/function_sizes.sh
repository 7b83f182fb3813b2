#!/usr/bin/env bash
# Production functions longer than a threshold, measured by clang-tidy's readability-function-size
# check over the build's compile database (build/compile_commands.json; scripts/build.sh makes it).
# Usage: scripts/function_sizes.sh [FOLDER...]   (default: every production folder)
# LINES (default 80) is the threshold, BUILD_DIR the build folder, JOBS the clang-tidy processes.
# Prints "LINES file:line function" for each, longest first; also the files over FILE_LINES (600).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${BUILD_DIR:-build}"
lines="${LINES:-80}"
file_lines="${FILE_LINES:-600}"
folders=("$@")
((${#folders[@]})) || folders=(core engine library generation services cli ui)
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: run scripts/build.sh first" >&2; exit 2; }

config="{Checks: '-*,readability-function-size', CheckOptions: [{key: readability-function-size.LineThreshold, value: '$lines'}]}"
filter="^$root/($(IFS='|'; echo "${folders[*]}"))/"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
find "${folders[@]}" -name '*.cpp' -print0 |
  xargs -0 -n 4 -P "${JOBS:-2}" clang-tidy -p "$build" --quiet --config="$config" --header-filter="$filter" \
    >"$report" 2>/dev/null || true
# "file:line:col: warning: function 'Name' exceeds …" then "note: N lines including whitespace and comments"
awk -v root="$root/" '
  /warning: function .* exceeds recommended size/ {
    split($0, at, ":"); where = at[1] ":" at[2]; sub(root, "", where)
    name = $0; sub(/^.*function /, "", name); sub(/ exceeds.*$/, "", name)
  }
  /note: [0-9]+ lines including/ && where != "" {
    n = $0; sub(/^.*note: /, "", n); sub(/ lines.*$/, "", n); print n, where, name; where = ""
  }' "$report" | sort -u | sort -k1,1nr
if grep -q ' error: ' "$report"; then
  echo "-- clang-tidy could not read every file; these were not measured whole:"
  grep ' error: ' "$report" | sort -u
fi
echo "-- files over $file_lines lines"
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 wc -l | awk -v max="$file_lines" '$2 != "total" && $1 > max' | sort -nr
