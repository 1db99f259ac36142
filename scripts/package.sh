#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests in build-package/,
# with Debian's build flags (hardening included), then CPack's DEB generator
# (cmake/Package.cmake). Leaves out/corvena_<version>_<arch>.deb.
# Usage: scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"
out="$root/out"

say() { echo "package: $*"; }
fail() {
  echo "package: FAILED: $*" >&2
  exit 1
}

"$root/scripts/setup.sh"
# dpkg-dev: dpkg-buildflags and dpkg-shlibdeps; file: CPack finds the
# programs to run dpkg-shlibdeps on with it.
missing=()
for package in dpkg-dev file; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  say "installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's flags for a package: optimisation, _FORTIFY_SOURCE, stack
# protection, full RELRO and immediate binding; paths inside the binary
# relative to the source tree.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVENA_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)"

# The version is the project's; the changelog, the metainfo's releases and
# the manual page must name it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
head -n 1 resources/linux/changelog | grep -Fq "corvena ($version)" ||
  fail "resources/linux/changelog does not start with an entry for $version"
grep -Fq "<release version=\"$version\"" resources/linux/io.github.corvena.Corvena.metainfo.xml ||
  fail "the metainfo has no release $version"
grep -Eq "^\.TH CORVENA 1 .*\"corvena ${version//./\\.}\"" resources/linux/corvena.1 ||
  fail "the manual page's .TH line does not name corvena $version"

rm -f "$build"/corvena_*.deb
(cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2
  fail "cpack did not make the package"
}
mkdir -p "$out"
rm -f "$out"/corvena_*.deb
debs=("$build"/corvena_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no corvena_${version}_*.deb (see $build/cpack.log)"
mv "${debs[@]}" "$out/"
for deb in "$out"/corvena_*.deb; do
  say "$deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/    /'
done
