#!/usr/bin/env bash
# Times the product as a user runs it: `xolDudi-cli generate --set` makes the shared icon set
# (48 outputs) from each benchmark source, side by side with the outside peers of the shared
# icon-set benchmark, which checks every output and prints the medians and ratios.
#
#   bench/cli_iconset.sh [SOURCE...]          default: every picture of the shared benchmark
#
# Environment: everything the shared run.sh reads (RUNS, PEERS, PROFILE, ICONSET, WORK, KEEP), and
#   CLI         the binary (default: build/cli/xolDudi-cli, built when missing)
#   SHARED_BENCH  the shared benchmark folder (default: ../shared/bench beside the repository)
# Quick reading: RUNS=3 PROFILE=0 PEERS="magick magick-once sharp project" bench/cli_iconset.sh
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SHARED_BENCH=${SHARED_BENCH:-$repo/../shared/bench}
CLI=${CLI:-$repo/build/cli/xolDudi-cli}
[[ -x $SHARED_BENCH/run.sh ]] || { echo "cli_iconset.sh: no shared benchmark at $SHARED_BENCH" >&2; exit 2; }
if [[ ! -x $CLI ]]; then
  cmake --build "$repo/build" --target xolDudi-cli --parallel 2
fi

# A throwaway data folder: the benchmark never touches the user's settings or library.
data=$(mktemp -d /tmp/xolcli-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT

export PROJECT_CMD="$(printf %q "$CLI") --data-dir $(printf %q "$data") generate --set {iconset} {src} {out}"
export PEERS=${PEERS:-magick magick-t1 magick-once sharp sharp-t2 project}
status=0
"$SHARED_BENCH/run.sh" "$@" || status=$?
exit "$status"
