#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in their own build
# directory and runs each for FUZZ_SECONDS (default 60) from a copy of its
# seed corpus, one after the other. Fails when any target reports a crash,
# a broken property, a leak, a timeout or a sanitizer error; the input that
# did it is kept under <build dir>/artifacts/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(ProfileFileFuzz ScannerFuzz LineReaderFuzz PrintJobFuzz TrueTypeFontFuzz)

# clang and libFuzzer's runtime (libclang-rt-14-dev) are in setup.sh's list.
"$root/scripts/setup.sh"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVENA_BUILD_FUZZ=ON -DCORVENA_BUILD_TESTS=OFF -DCORVENA_WERROR=ON >/dev/null
# Only the fuzz targets and the libraries they use; nothing that needs Qt.
cmake --build "$dir" --target corvena_fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The print job target writes its sources here; a crash leaves nothing behind.
export TMPDIR="$work"
failed=()
for target in "${targets[@]}"; do
  corpus="$work/$target"
  artifacts="$dir/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  # A copy: what the fuzzer adds to its corpus never lands in the checkout.
  cp "$root/tests/fuzz/corpus/$target/"* "$corpus/"
  case "$target" in
    ScannerFuzz) max_len=9000 ;;     # lines up to the expanded-line capacity
    PrintJobFuzz) max_len=6200 ;;    # the control block and a dozen chunks
    *) max_len=4096 ;;
  esac
  log="$work/$target.log"
  echo "== $target (${seconds}s)"
  status=0
  "$dir/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -qE "runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer" "$log"; then
    tail -n 60 "$log"
    echo "$target FAILED (exit $status); inputs kept in $artifacts"
    failed+=("$target")
  else
    grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb" "$log" |
      tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing: no problem found in ${#targets[@]} targets, ${seconds}s each."
