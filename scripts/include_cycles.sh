#!/usr/bin/env bash
# The include graph between the feature folders of ui/ (app, look, platform, shell, modal,
# widgets, views, drop, editors): prints the folders from the lowest up and fails, naming the
# loop, when two folders include each other, directly or round a cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
# "includer included" for every #include "ui/<folder>/…" that crosses a folder
edges="$(grep -rHo --include='*.h' --include='*.cpp' '^#include "ui/[a-z_]*/' ui |
  sed -E 's#^ui/([a-z_]+)/[^:]*:\#include "ui/([a-z_]+)/#\1 \2#' | awk '$1 != $2' | sort -u)"
# tsort names the folders of a loop on standard error and fails
if ! order="$(tsort <<<"$edges" 2>&1)"; then
  echo "$order" >&2
  echo "ui/ has an include cycle between the folders above" >&2
  exit 1
fi
tac <<<"$order" | paste -sd' '
