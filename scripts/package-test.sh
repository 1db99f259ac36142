#!/usr/bin/env bash
# The Debian package as a user gets it: builds it (scripts/package.sh),
# installs it with apt-get, and checks the installed files: the program
# (--version, a C file printed to PDF with its fonts embedded), the manual
# page, the bash completion, the desktop entry and its MIME types, the
# AppStream metainfo, and lintian's verdict on the .deb. Removes the package
# again on every path.
#
# Needs root for apt-get (re-runs itself through sudo when that needs no
# password; otherwise it says why and skips, except in CI). Installs the
# checking tools when missing.
# Usage: scripts/package-test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app_id=io.github.corvena.Corvena

say() { echo "package-test: $*"; }
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n "$0" "$@"
  fi
  if [ -n "${CI:-}" ]; then
    fail "needs root, or sudo without a password, to install the package"
  fi
  say "skipped: needs root, or sudo without a password, to install the package"
  exit 0
fi

packages=(desktop-file-utils appstream lintian dpkg-dev shared-mime-info poppler-utils
  bash-completion man-db)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

# Runs a command and shows its output only when it fails.
quietly() {
  local output
  if ! output=$("$@" 2>&1); then
    echo "$output" >&2
    return 1
  fi
}

work=$(mktemp -d /tmp/corvena-package.XXXXXX)
installed=""
cleanup() {
  set +e
  if [ -n "$installed" ]; then
    say "removing the package"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y -qq corvena \
      >/dev/null 2>&1 || echo "package-test: apt-get remove corvena failed" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$root/scripts/package.sh"

mapfile -t debs < <(find "$root/out" -maxdepth 1 -name 'corvena_*.deb')
[ ${#debs[@]} -eq 1 ] || fail "expected one corvena_*.deb in out/, found ${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb --field "$deb" Version)
depends=$(dpkg-deb --field "$deb" Depends)
for needed in fonts-liberation2 fontconfig libqt6gui6 libqt6printsupport6 libqt6widgets6 libqt6network6 libqt6svg6 libpaper1; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

# Install as a user would; apt pulls in what the package depends on. A copy
# left installed (by an earlier run that was killed, say) goes first, so
# that the one just built is the one tested.
if dpkg-query -W -f='${Status}' corvena 2>/dev/null | grep -q "install ok installed"; then
  say "removing the corvena package that was installed before"
  quietly env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y corvena ||
    fail "apt-get remove corvena failed"
fi
say "installing $(basename "$deb")"
installed=yes
quietly env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y \
  --no-install-recommends "$deb" || fail "apt-get install $deb failed"
[ "$(dpkg-query -W -f='${Version}' corvena)" = "$version" ] ||
  fail "dpkg does not list corvena $version as installed"

corvena=/usr/bin/corvena
expected_files=(
  "$corvena"
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/corvena.1.gz
  /usr/share/bash-completion/completions/corvena
  /usr/share/doc/corvena/copyright
  /usr/share/doc/corvena/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected_files+=("/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for file in "${expected_files[@]}"; do
  [ -f "$file" ] || fail "$file is not installed"
  dpkg -S "$file" >/dev/null 2>&1 || fail "$file does not belong to the package"
done
for size in 16 24 32 48 64 128 256; do
  file "/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not $size pixels square"
done
say "installed files in place (${#expected_files[@]})"

reported=$("$corvena" --version)
[ "$reported" = "corvena $version" ] || fail "corvena --version says '$reported', not 'corvena $version'"
say "$reported"

# A small C file printed with the installed program: one PDF, both fonts
# (Liberation Mono, through fonts-liberation2 and fontconfig) embedded.
mkdir "$work/src" "$work/pdf"
cat >"$work/src/hello.c" <<'EOF'
/* Says hello. */
#include <stdio.h>
int main(void) { puts("hello"); return 0; } // done
EOF
(cd "$work/src" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$corvena" print --quiet --config "$work/CORV20.INI" --output "$work/pdf" hello.c) ||
  fail "corvena print --output failed"
pdf="$work/pdf/hello.c.pdf"
[ -s "$pdf" ] || fail "corvena print made no $pdf"
fonts=$(pdffonts "$pdf") || fail "pdffonts cannot read $pdf"
echo "$fonts" | sed 's/^/    /'
# Columns: name (with a subset's tag), type, encoding, emb, sub, uni, object.
embedded() {
  grep -Eq "^([A-Z]{6}\+)?$1 .* yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+\$" <<<"$fonts"
}
embedded 'LiberationMono(-Regular)?' || fail "$pdf has no embedded Liberation Mono"
embedded 'LiberationMono-Bold' || fail "$pdf has no embedded Liberation Mono Bold (for the comments)"
text=$(pdftotext -layout "$pdf" -)
for line in "/* Says hello. */" 'int main(void) { puts("hello"); return 0; } // done'; do
  grep -qF -- "$line" <<<"$text" || fail "$pdf lacks the text '$line'"
done
[ ! -e /usr/bin/CORV20.INI ] || fail "corvena wrote a configuration file into /usr/bin"
say "printed hello.c to $(basename "$pdf"): text and both fonts embedded"

# The manual page: found by man, and groff has nothing to say about it.
man -w corvena >/dev/null || fail "man does not find corvena(1)"
man_warnings=$(MANWIDTH=80 man --warnings corvena 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man --warnings corvena: $man_warnings"
MANWIDTH=80 man corvena 2>/dev/null | grep -q "corvena print" || fail "man corvena shows no 'corvena print'"
say "corvena(1) renders without warnings"

# The bash completion, as bash-completion loads it.
completions() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source /usr/share/bash-completion/completions/corvena
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _corvena corvena "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd" "
  ' completion "$@"
}
check_completion() {
  local expected=$1
  shift
  local got
  got=$(cd "$work/src" && completions "$@")
  [ "$got" = "$expected" ] || fail "completing '$*' gives '$got', not '$expected'"
}
check_completion "print printers" corvena pr
check_completion "--unknown" corvena print --unk
check_completion "print skip" corvena print --binary ""
check_completion "Pascal PascalHeader PovRay" corvena scan --lang P
check_completion "--config --help" corvena printers --
check_completion "hello.c" corvena print --quiet he
say "bash completion completes commands, options, values and files"

# The desktop entry: valid, its MIME types known to shared-mime-info, and
# registered for them.
desktop=/usr/share/applications/$app_id.desktop
desktop_output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $desktop_output"
echo "desktop-file-validate $desktop: ${desktop_output:-no findings}"
grep -qx 'Exec=corvena %F' "$desktop" || fail "$desktop does not run 'corvena %F'"
grep -qx 'Exec=corvena print %F' "$desktop" || fail "$desktop has no action running 'corvena print %F'"
mime_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
[ -n "$mime_types" ] || fail "$desktop has no MimeType"
for type in $mime_types; do
  grep -qx "$type" /usr/share/mime/types || fail "shared-mime-info does not know $type"
  # desktop-file-utils' trigger rebuilt the cache when the package came in.
  grep -q "^$type=.*$app_id.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "$type is not registered for $app_id.desktop in mimeinfo.cache"
done
say "MimeType: ${mime_types% }"

# The AppStream metainfo, alone and with the package's files around it
# (desktop entry and icon).
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
appstream_output=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $appstream_output"
echo "appstreamcli validate --no-net $metainfo:"
echo "$appstream_output" | sed -e '/^$/d' -e 's/^/    /'
grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
tree_output=$(appstreamcli validate-tree --no-net "$work/tree" 2>&1) ||
  fail "appstreamcli validate-tree: $tree_output"
say "appstreamcli validate-tree of the package's files passed"

# lintian on the package: errors and warnings fail, the rest is shown.
echo "lintian $(basename "$deb"):"
lintian_status=0
lintian_output=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
lintian_output=$(grep -v '^running with root privileges is not recommended!$' <<<"$lintian_output" || true)
echo "${lintian_output:-    no findings}" | sed 's/^\([^ ]\)/    \1/'
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"

# Removal leaves nothing of the package behind.
installed=""
quietly env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y corvena ||
  fail "apt-get remove corvena failed"
for file in "${expected_files[@]}"; do
  [ ! -e "$file" ] || fail "$file is still there after the package was removed"
done
say "removed the package"
say "passed"
