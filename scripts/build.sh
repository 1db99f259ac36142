#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [plain|sanitize] [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-plain}
case "$kind" in
  plain)    dir=${2:-$root/build};      extra=() ;;
  sanitize) dir=${2:-$root/build-asan}; extra=(-DCORVENA_SANITIZE=ON) ;;
  *) echo "usage: $0 [plain|sanitize] [build dir]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVENA_WERROR=ON \
  "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
