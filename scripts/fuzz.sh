#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined sanitizers) into
# build-fuzz and runs one target for N minutes on one core, merging new coverage into its seed
# corpus (fuzz/corpus/TARGET). Crashes land in build-fuzz/findings/TARGET.
# Usage: scripts/fuzz.sh TARGET MINUTES [extra libFuzzer flags]
#   TARGET: codec settings_file export_file icon_set pe_resources ico_directory engine_decode svg_document
# A target with a dictionary (fuzz/TARGET.dict) gets it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target}; minutes=${2:?minutes}; shift 2
B=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$B/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXOL_FUZZ=ON \
    -DXOL_BUILD_UI=OFF -DXOL_BUILD_TESTS=OFF -DXOL_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
fi
cmake --build "$B" --parallel 2 --target "fuzz_$target"

corpus=fuzz/corpus/$target
work=$B/corpus/$target          # everything the run finds; merged back below
findings=$B/findings/$target
mkdir -p "$corpus" "$work" "$findings"
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
dictionary=()
[ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
status=0
"$B/fuzz/fuzz_$target" "$work" "$corpus" fuzz/regressions/"$target" "${dictionary[@]}" \
  -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@" || status=$?
# The seed corpus stays small: it is remade as the fewest inputs that reach every edge reached
# so far (edges only, no hit counts), from itself and everything this run found.
fresh=$B/corpus-merge/$target
rm -rf "$fresh"; mkdir -p "$fresh"
if "$B/fuzz/fuzz_$target" -merge=1 -use_counters=0 -use_value_profile=0 "$fresh" "$corpus" "$work" \
     -max_len=65536 -timeout=20 -rss_limit_mb=3072 >"$B/corpus-merge/$target.log" 2>&1 && [ -n "$(ls "$fresh")" ]; then
  find "$corpus" -maxdepth 1 -type f ! -name '.*' -delete
  cp "$fresh"/* "$corpus"/
fi
echo "corpus $corpus: $(ls "$corpus" | wc -l) files; findings: $(ls "$findings" | wc -l) in $findings"
exit $status
