#!/usr/bin/env bash
# A fuzzing campaign: every libFuzzer target of the fuzz build runs for MINUTES, JOBS of them
# at a time (default: half the cores), each from its own corpus kept outside the source tree
# and the seed corpus in the source tree (<folder>/fuzz_corpus/<target>/). Ends with a table
# of targets, executions, coverage and findings; exits 1 when the campaign found anything.
#   tools/fuzz-campaign.sh MINUTES [JOBS [TARGET...]]
# TAVDOR_FUZZ_DIR chooses where the corpora, findings and logs live (default
# ~/.cache/tavdor-fuzz): <dir>/corpus/<target>, <dir>/findings/<target>, <dir>/logs/<target>.log.
# Every program in build-fuzz/fuzz/ is a target (adding one to the build adds it here), unless
# the command line names some.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: tools/fuzz-campaign.sh MINUTES [JOBS [TARGET...]]" >&2
  exit 2
fi
minutes=$1
jobs=${2:-$(( ($(nproc) + 1) / 2 ))}
shift $(( $# < 2 ? $# : 2 ))
dir=${TAVDOR_FUZZ_DIR:-$HOME/.cache/tavdor-fuzz}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

tools/install-deps.sh --test
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVDOR_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers

targets=()
for f in build-fuzz/fuzz/*; do
  [ -x "$f" ] && targets+=("$(basename "$f")")
done
if [ $# -gt 0 ]; then
  for name in "$@"; do
    [ -x "build-fuzz/fuzz/$name" ] || { echo "no fuzz target $name" >&2; exit 2; }
  done
  targets=("$@")
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in build-fuzz/fuzz" >&2
  exit 1
fi

stamp="$dir/.campaign-start"
touch "$stamp"

# One target for the campaign's length: new inputs go to its own corpus (the first folder),
# the seeds are only read. Paths are absolute: some targets work in a folder of their own.
run_target() {
  local name=$1
  local corpus="$dir/corpus/$name" findings="$dir/findings/$name" log="$dir/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$dir/logs"
  local seeds=()
  while IFS= read -r s; do seeds+=("$root/$s"); done < <(
    find . -path ./build\* -prune -o -type d -path "*/fuzz_corpus/$name" -print | sed 's|^\./||')
  "$root/build-fuzz/fuzz/$name" -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 \
    -timeout=60 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1 || true
}
export -f run_target
export dir root minutes

echo "fuzzing ${#targets[@]} targets for $minutes min each, $jobs at a time; corpora in $dir"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {}

# The table: executions from the final statistics, coverage from the last status line, and the
# findings (crash, leak, timeout, out-of-memory files) written during this campaign.
found=0
printf '\n%-22s %12s %8s %8s %8s %9s\n' target executions cov ft corpus findings
for name in "${targets[@]}"; do
  log="$dir/logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  status=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
  units=$(find "$dir/corpus/$name" -type f | wc -l)
  new=$(find "$dir/findings/$name" -type f -newer "$stamp" | wc -l)
  found=$((found + new))
  printf '%-22s %12s %8s %8s %8s %9s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}" "$units" "$new"
done
if [ "$found" -gt 0 ]; then
  echo
  echo "findings:"
  find "$dir/findings" -type f -newer "$stamp" | sort
  exit 1
fi
