#!/usr/bin/env bash
# Prints the path of a large real C source made of the kernel's kernel/, mm/
# and lib/ C files (Debian's linux-source-6.1), building it once; beside it,
# kernel-files.txt lists those files one per line. Files with a line of 500
# characters or more are left out: the print job refuses them. The whole is
# UTF-8 (a few hundred lines hold names and quotes beyond ASCII).
#
# With the argument "ascii" it prints instead the path of the same made of
# only the files that are ASCII throughout (kernel-sources-ascii.c), which
# the program reads byte for byte as it always did.
set -euo pipefail
out=${CORVENA_BENCH_DIR:-/tmp/corvena-bench}
combined=$out/kernel-sources.c
ascii=$out/kernel-sources-ascii.c
if [ ! -s "$combined" ]; then
  tarball=$(ls /usr/src/linux-source-6.1*.tar.xz 2>/dev/null | head -n 1 || true)
  if [ -z "$tarball" ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      linux-source-6.1 xz-utils >&2
    tarball=$(ls /usr/src/linux-source-6.1*.tar.xz | head -n 1)
  fi
  mkdir -p "$out/tree"
  rm -f "$out/kernel-files.txt"
  top=$(tar -tJf "$tarball" 2>/dev/null | head -n 1 | cut -d/ -f1 || true)
  tar -xJf "$tarball" -C "$out/tree" --wildcards "$top/kernel/*" "$top/mm/*" "$top/lib/*" >&2
  find "$out/tree/$top/kernel" "$out/tree/$top/mm" "$out/tree/$top/lib" -name '*.c' | sort |
    while read -r file; do
      if awk 'length($0) >= 499 { bad = 1; exit } END { exit !bad }' "$file"; then
        continue
      fi
      echo "$file" >>"$out/kernel-files.txt"
      cat "$file"
    done >"$combined"
fi
if [ ! -s "$ascii" ]; then
  while read -r file; do
    LC_ALL=C grep -q '[^[:print:][:space:]]' "$file" || cat "$file"
  done <"$out/kernel-files.txt" >"$ascii"
fi
if [ "${1:-}" = ascii ]; then
  echo "$ascii"
else
  echo "$combined"
fi
