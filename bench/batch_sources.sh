#!/usr/bin/env bash
# Times several sources in one run against one run per source: 20 SVG sources × the web preset,
# `generate --preset web SRC1 … SRC20 OUT` (one worker pool, largest outputs first across the
# sources) against 20 separate `generate --preset web SRC OUT/<name>`. Prints the median of each,
# their ratio and whether it meets the target (batch ≤ 0.7 × the sum of the single runs).
#
#   bench/batch_sources.sh [SVG]     default: the shared benchmark's icon.svg, else a drawn one
#
# Environment: CLI (default build/cli/xolDudi-cli, built when missing), COUNT (20 sources),
#   RUNS (3: the median is kept), PRESET (web), TARGET (0.7).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CLI=${CLI:-$repo/build/cli/xolDudi-cli}
COUNT=${COUNT:-20}
RUNS=${RUNS:-3}
PRESET=${PRESET:-web}
TARGET=${TARGET:-0.7}
svg=${1:-$repo/../shared/bench/sources/icon.svg}
if [[ ! -x $CLI ]]; then
  cmake --build "$repo/build" --target xolDudi-cli --parallel 2
fi

work=$(mktemp -d /tmp/xol-batch-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources"
# COUNT distinct sources: the given SVG with a comment naming each, or drawn shapes when it is missing.
for i in $(seq 1 "$COUNT"); do
  name=$(printf 'logo-%02d.svg' "$i")
  if [[ -f $svg ]]; then
    { cat "$svg"; printf '<!-- source %d -->\n' "$i"; } >"$work/sources/$name"
  else
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">%s%s</svg>\n' \
      "<rect width=\"512\" height=\"512\" rx=\"96\" fill=\"hsl($((i * 18)), 70%, 45%)\"/>" \
      "<circle cx=\"256\" cy=\"256\" r=\"$((120 + i * 4))\" fill=\"#fff\"/>" >"$work/sources/$name"
  fi
done
sources=("$work"/sources/*.svg)
cli=("$CLI" --data-dir "$work/data")

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

singles=() batches=()
for run in $(seq 1 "$RUNS"); do
  rm -rf "$work/single" "$work/batch"
  start=$(now)
  for source in "${sources[@]}"; do
    name=$(basename "$source" .svg)
    "${cli[@]}" generate --preset "$PRESET" "$source" "$work/single/$name" >/dev/null
  done
  singles+=("$(echo "$(now) - $start" | bc -l)")

  start=$(now)
  "${cli[@]}" generate --preset "$PRESET" "${sources[@]}" "$work/batch" >/dev/null
  batches+=("$(echo "$(now) - $start" | bc -l)")

  # The same files either way.
  diff -rq "$work/single" "$work/batch" >/dev/null || { echo "batch_sources.sh: the batch wrote other files" >&2; exit 1; }
  printf 'run %d: %d single runs %.2f s, one batch run %.2f s\n' "$run" "$COUNT" "${singles[-1]}" "${batches[-1]}"
done

single=$(printf '%s\n' "${singles[@]}" | median)
batch=$(printf '%s\n' "${batches[@]}" | median)
ratio=$(echo "$batch / $single" | bc -l)
outputs=$(find "$work/batch" -type f -name '*.png' -o -type f -name '*.ico' | wc -l)
printf 'sources: %d × preset %s (%d pictures), %d cores, median of %d runs\n' "$COUNT" "$PRESET" "$outputs" "$(nproc)" "$RUNS"
printf 'single runs (sum): %.2f s\none batch run:     %.2f s\nratio: %.2f (target ≤ %s)\n' "$single" "$batch" "$ratio" "$TARGET"
if (( $(echo "$ratio <= $TARGET" | bc -l) )); then echo "target met"; else echo "target missed"; exit 1; fi
