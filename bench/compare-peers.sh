#!/usr/bin/env bash
# Side by side, in one run: `corvena print` to PDF against GNU enscript
# (`enscript -E --color=0`) and GNU a2ps (`a2ps -1`) to PostScript over the C
# files of the kernel's kernel/, mm/ and lib/ (about 22 MB, kernel-sources.sh);
# one single source of the same 22 MB into one PDF, against the program as it
# was at BASELINE (a git revision, default 825badb; skipped when the checkout
# lacks it); and `gzip -1` over the same bytes, the floor for any compressed
# output. Each is timed three times and the median kept, with all cores and
# with one (`taskset -c 0`): seconds, ratios, pages per second, peak memory,
# output size. Every PDF is checked with qpdf --check and pdffonts, and the
# files made with --reproducible must be equal byte for byte on one core and
# on all.
#
# Output goes to a RAM folder (/dev/shm) so that the programs are measured,
# not the disk; CORVENA_BENCH_OUT=DIR puts it elsewhere.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
baseline=${BASELINE:-825badb}
"$root/scripts/setup.sh"
need=()
for package in enscript a2ps time gzip util-linux zlib1g-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
single=$("$root/bench/kernel-sources.sh")
mapfile -t files <"$(dirname "$single")/kernel-files.txt"

cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVENA_BUILD_BENCH=ON -DCORVENA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" --target corvena >/dev/null
corvena=$root/build-bench/src/corvena

outBase=${CORVENA_BENCH_OUT:-}
if [ -z "$outBase" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then outBase=/dev/shm; else outBase=${TMPDIR:-/tmp}; fi
fi
work=$(mktemp -d "$outBase/corvena-peers.XXXXXX")
builds=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  if [ -d "$builds/baseline" ]; then
    git -C "$root" worktree remove --force "$builds/baseline" >/dev/null 2>&1 || true
  fi
  rm -rf "$builds"
}
trap cleanup EXIT

old=""
if git -C "$root" rev-parse --verify -q "$baseline^{commit}" >/dev/null; then
  git -C "$root" worktree add --detach "$builds/baseline" "$baseline" >/dev/null 2>&1
  cmake -S "$builds/baseline" -B "$builds/baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCORVENA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$builds/baseline/build" --target corvena >/dev/null
  old=$builds/baseline/build/src/corvena
else
  echo "baseline $baseline not in this checkout: the single source is not compared" >&2
fi

treeBytes=$(cat "${files[@]}" | wc -c)
singleBytes=$(wc -c <"$single")
echo "tree: ${#files[@]} files, $((treeBytes / 1000000)) MB; single source: $((singleBytes / 1000000)) MB"
echo "cores: $(nproc); output in $outBase"

# measure LABEL CMD...: runs it three times into a fresh $work/LABEL, keeps
# the median time; prints "seconds peak-kB".
measure() {
  local label=$1; shift
  local times=()
  for run in 1 2 3; do
    rm -rf "${work:?}/$label"; mkdir -p "$work/$label"
    if ! (cd "$work/$label" && /usr/bin/time -f "%e %M" -o "$work/$label.time" "$@" \
      >/dev/null 2>"$work/$label.err"); then
      echo "$label failed:" >&2; tail -5 "$work/$label.err" >&2; return 1
    fi
    times+=("$(tail -n 1 "$work/$label.time")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

pdfPages() {  # total pages of the PDFs in a folder
  local total=0 pages
  for pdf in "$1"/*.pdf; do
    pages=$(qpdf --show-npages "$pdf")
    total=$((total + pages))
  done
  echo "$total"
}

folderMB() { du -sb "$1" | awk '{ printf "%.1f", $1 / 1e6 }'; }

report() {  # label seconds peak pages bytes-of-input output-MB
  awk -v l="$1" -v s="$2" -v m="$3" -v p="$4" -v b="$5" -v o="$6" 'BEGIN {
    printf "  %-30s %7.2f s %7d pages %8.0f pages/s %6.1f MB/s  peak %6.1f MB  output %7s MB\n",
      l, s, p, (p > 0 ? p / s : 0), b / s / 1e6, m / 1024, o }'
}

corvenaArgs=(print --config "$work/CORV20.INI" --quiet --binary print --reproducible
             --today 2026-12-13)
declare -A result
for cores in all one; do
  pin=()
  [ "$cores" = one ] && pin=(taskset -c 0)
  echo
  echo "== ${cores} core(s)$([ "$cores" = one ] && echo ': taskset -c 0')"
  read -r s m < <(measure "tree-$cores" "${pin[@]}" "$corvena" "${corvenaArgs[@]}" --output . "${files[@]}")
  result[tree-$cores]=$s
  report "corvena print (PDF)" "$s" "$m" "$(pdfPages "$work/tree-$cores")" "$treeBytes" "$(folderMB "$work/tree-$cores")"
  read -r s m < <(measure "enscript-$cores" "${pin[@]}" enscript -E --color=0 -q -o out.ps "${files[@]}")
  result[enscript-$cores]=$s
  report "enscript -E (PostScript)" "$s" "$m" "$(grep -c '^%%Page:' "$work/enscript-$cores/out.ps" || true)" "$treeBytes" "$(folderMB "$work/enscript-$cores")"
  read -r s m < <(measure "a2ps-$cores" "${pin[@]}" a2ps -1 -q -o out.ps "${files[@]}")
  result[a2ps-$cores]=$s
  report "a2ps -1 (PostScript)" "$s" "$m" "$(grep -c '^%%Page:' "$work/a2ps-$cores/out.ps" || true)" "$treeBytes" "$(folderMB "$work/a2ps-$cores")"
  read -r s m < <(measure "gzip-tree-$cores" "${pin[@]}" sh -c 'cat "$@" | gzip -1 >out.gz' gzip "${files[@]}")
  result[gzip-tree-$cores]=$s
  report "gzip -1 (same bytes)" "$s" "$m" 0 "$treeBytes" "$(folderMB "$work/gzip-tree-$cores")"

  read -r s m < <(measure "single-$cores" "${pin[@]}" "$corvena" "${corvenaArgs[@]}" --output . "$single")
  result[single-$cores]=$s
  report "corvena, one 22 MB source" "$s" "$m" "$(pdfPages "$work/single-$cores")" "$singleBytes" "$(folderMB "$work/single-$cores")"
  if [ -n "$old" ]; then
    read -r s m < <(measure "old-$cores" "${pin[@]}" "$old" "${corvenaArgs[@]}" --output . "$single")
    result[old-$cores]=$s
    report "corvena at $baseline, same" "$s" "$m" "$(pdfPages "$work/old-$cores")" "$singleBytes" "$(folderMB "$work/old-$cores")"
  fi
  read -r s m < <(measure "gzip-single-$cores" "${pin[@]}" sh -c 'gzip -1 -c "$1" >out.gz' gzip "$single")
  result[gzip-single-$cores]=$s
  report "gzip -1 (same bytes)" "$s" "$m" 0 "$singleBytes" "$(folderMB "$work/gzip-single-$cores")"

  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
  echo "  tree:   corvena/enscript $(ratio "${result[tree-$cores]}" "${result[enscript-$cores]}") (target <= 0.25)," \
    "corvena/a2ps $(ratio "${result[tree-$cores]}" "${result[a2ps-$cores]}") (<= 0.5)," \
    "corvena/gzip -1 $(ratio "${result[tree-$cores]}" "${result[gzip-tree-$cores]}") (<= 4)"
  echo -n "  single: corvena/gzip -1 $(ratio "${result[single-$cores]}" "${result[gzip-single-$cores]}") (<= 4)"
  if [ -n "$old" ]; then
    echo ", now/$baseline $(ratio "${result[single-$cores]}" "${result[old-$cores]}") (<= 0.5)"
  else
    echo
  fi
done

echo
echo "== checks"
bad=0
checked=0
for pdf in "$work"/tree-all/*.pdf "$work"/single-all/*.pdf; do
  checked=$((checked + 1))
  if ! qpdf --check "$pdf" >/dev/null 2>&1; then
    echo "qpdf --check failed: $pdf" >&2; bad=1
  fi
  # Every font embedded: the "emb" column of each row is "yes".
  if pdffonts "$pdf" | awk 'NR > 2 && $(NF - 4) != "yes" { found = 1 } END { exit !found }'; then
    echo "a font not embedded: $pdf" >&2; bad=1
  fi
done
echo "  qpdf --check and pdffonts on $checked PDF files: $([ $bad = 0 ] && echo clean || echo FAILED)"
if diff -r -q "$work/tree-all" "$work/tree-one" >/dev/null &&
   cmp -s "$work"/single-all/*.pdf "$work"/single-one/*.pdf; then
  echo "  --reproducible: the files of all cores and of one core are equal byte for byte"
else
  echo "  --reproducible: files DIFFER between all cores and one core" >&2; bad=1
fi
exit $bad
