#!/usr/bin/env bash
# Builds everything from nothing and runs every test.
#   tools/test.sh            the normal build and all tests
#   tools/test.sh --sanitize the same in a build with AddressSanitizer and UBSan
#   tools/test.sh --fuzz     a clang build of the fuzz targets, each run briefly
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
mode=${1:-}
jobs=$(nproc)
case "$mode" in
  "")
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  --sanitize)
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVDOR_SANITIZE=ON >/dev/null
    cmake --build build-sanitize -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
  --fuzz)
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DTAVDOR_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    seconds=${FUZZ_SECONDS:-15}
    # Each target starts from its seed corpus (read only; what it finds goes to a scratch
    # folder) and keeps any finding in build-fuzz/findings. The longer campaign is
    # tools/fuzz-campaign.sh.
    mkdir -p build-fuzz/findings
    for f in build-fuzz/fuzz/*; do
      [ -x "$f" ] || continue
      name=$(basename "$f")
      scratch=$(mktemp -d)
      seeds=$(find "$PWD" -path "$PWD/build*" -prune -o -type d -path "*/fuzz_corpus/$name" -print)
      echo "fuzzing $name for ${seconds}s"
      status=0
      "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 -print_final_stats=0 \
        -artifact_prefix="$PWD/build-fuzz/findings/" "$scratch" $seeds >"$scratch.log" 2>&1 || status=$?
      tail -n "$([ "$status" -eq 0 ] && echo 2 || echo 60)" "$scratch.log"
      rm -rf "$scratch" "$scratch.log"
      [ "$status" -eq 0 ] || exit "$status"
    done
    ;;
  *)
    echo "usage: tools/test.sh [--sanitize|--fuzz]" >&2
    exit 2
    ;;
esac
