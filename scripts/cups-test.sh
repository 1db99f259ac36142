#!/usr/bin/env bash
# Real printing through CUPS: prints a small batch with "corvena print
# --printer" on print queues of its own and checks the documents they made.
#
#   capture queue  the Generic PDF driver and a small backend that keeps each
#                  job's PDF as the queue's filters pass it on, with the job's
#                  title, so the text and fonts Qt wrote can be checked. (A
#                  file: queue cannot be used: every job truncates its one
#                  file, so a batch's last document is all that stays.)
#   cups-pdf queue the usual "print to PDF" driver; Ghostscript remakes each
#                  file with Type 3 fonts, so only the files are checked.
#   the window     a widget test of the desktop program (corvena_gui_tests,
#                  offscreen) chooses the capture queue in the Printer dialog
#                  through Printer Setup, prints from the window and finds the
#                  text in the captured document; a spare queue removed after
#                  the dialog is reported when printing.
#
# Needs root for cupsd, lpadmin and the backend (re-runs itself through sudo
# when that needs no password; otherwise it says why and skips, except in CI).
# Installs cups and printer-driver-cups-pdf when missing, starts cupsd when
# none runs, and removes everything it made on every path.
# Usage: scripts/cups-test.sh [path to corvena [path to corvena_gui_tests]]
# (the widget tests default to the build folder's, beside src/corvena).
# CORVENA_CUPS_KEEP=1 keeps the documents after a run that passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corvena=$(realpath "${1:-$root/build/src/corvena}")
gui_tests=$(realpath -m "${2:-$(dirname "$corvena")/../tests/corvena_gui_tests}")
unset CUPS_SERVER PRINTER LPDEST

say() { echo "cups-test: $*"; }
fail() {
  echo "cups-test: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n "$0" "$corvena" "$gui_tests"
  fi
  if [ -n "${CI:-}" ]; then
    fail "needs root, or sudo without a password, to run cupsd and lpadmin"
  fi
  say "skipped: needs root, or sudo without a password, to run cupsd and lpadmin"
  exit 0
fi
[ -x "$corvena" ] || fail "no corvena at $corvena (build first)"

packages=(cups printer-driver-cups-pdf qpdf poppler-utils)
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

# Runs a command and shows its output only when it fails (lpadmin warns
# about deprecated drivers on every call).
quietly() {
  local output
  if ! output=$("$@" 2>&1); then
    echo "$output" >&2
    return 1
  fi
}

work=$(mktemp -d /tmp/corvena-cups.XXXXXX)
chmod 0755 "$work"
tag="corvena_test_$$"
capture_queue="${tag}_capture"
cupspdf_queue="${tag}_cupspdf"
spare_queue="${tag}_spare"
backend="/usr/lib/cups/backend/corvena-test-$$"
cupspdf_conf="/etc/cups/cups-pdf-$cupspdf_queue.conf"
cupsd_pid=""
passed=""

cleanup() {
  set +e
  for queue in "$capture_queue" "$cupspdf_queue" "$spare_queue"; do
    if lpstat -p "$queue" >/dev/null 2>&1; then
      cancel -a "$queue" >/dev/null 2>&1
      lpadmin -x "$queue" >/dev/null 2>&1
    fi
  done
  rm -f "$backend" "$cupspdf_conf"
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  if [ -n "$passed" ] && [ -z "${CORVENA_CUPS_KEEP:-}" ]; then
    rm -rf "$work"
  else
    echo "cups-test: the documents and logs are kept in $work" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if lpstat -r 2>/dev/null | grep -q "is running"; then
  say "using the running cupsd"
else
  /usr/sbin/cupsd -f >"$work/cupsd.log" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd did not start: $(cat "$work/cupsd.log")"
    sleep 0.2
  done
  lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd does not answer"
  say "started cupsd (pid $cupsd_pid)"
fi

# The capture backend: runs as the lp user with the job's id, user, title,
# copies and options; the document comes on standard input (or as a file).
mkdir -m 0777 "$work/capture" "$work/cups-pdf"
cat >"$backend" <<'EOF'
#!/bin/sh
[ $# -eq 0 ] && exit 0
dir=${DEVICE_URI#*:}
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$dir/job-$1.pdf" || exit 1
printf '%s\n' "$3" >"$dir/job-$1.title"
EOF
chmod 0755 "$backend"
printf 'Out %s\nAnonDirName %s\nLog %s\n' "$work/cups-pdf" "$work/cups-pdf" "$work" >"$cupspdf_conf"

quietly lpadmin -p "$capture_queue" -E -v "$(basename "$backend"):$work/capture" \
  -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
quietly lpadmin -p "$cupspdf_queue" -E -v "cups-pdf:/$cupspdf_queue" \
  -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

# The capture queue's documents, oldest job first.
captured() {
  find "$work/capture" -name 'job-*.pdf' -printf '%f\n' | sort -t- -k2 -n |
    sed "s|^|$work/capture/|"
}

# Waits until the queue has no job left, then until it has made n files.
wait_for() {
  local queue=$1 pattern=$2 count=$3
  for _ in $(seq 300); do
    if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] &&
      [ "$(find "${pattern%/*}" -maxdepth 1 -name "${pattern##*/}" | wc -l)" -ge "$count" ]; then
      return 0
    fi
    sleep 0.2
  done
  lpstat -l -p "$queue" >&2 || true
  lpstat -o "$queue" >&2 || true
  tail -n 20 /var/log/cups/error_log >&2 2>/dev/null || true
  fail "$queue did not produce $count documents in 60 seconds"
}

src="$work/src"
mkdir "$src"
cat >"$src/queue.c" <<'EOF'
/* A ring buffer of ints. */
int ring[8]; /* storage for eight */
int next(int i) { return (i + 1) % 8; } // wrap around
EOF
cat >"$src/Stack.pas" <<'EOF'
program Stack; { a fixed stack }
var top: Integer; { 0 = empty }
begin top := 0 end.
EOF
config="$work/CORV20.INI"

# The printer list shows the queue's own page layout: Letter with the
# driver's printable area (a quarter inch at the sides, half an inch at the
# top and bottom).
listing=$(cd "$work" && "$corvena" printers --config "$config")
echo "$listing" | sed 's/^/    /'
echo "$listing" | grep -Eq "^  $capture_queue +Portrait +Letter +[0-9]+ +8\.00 x 10\.00 at 0\.25, 0\.50 on 8\.50 x 11\.00$" ||
  fail "corvena printers does not show the capture queue's page layout"

# The batch on the capture queue: one job per source, in list order, titled
# by the document's name.
(cd "$src" && "$corvena" print --quiet --config "$config" --today 2026-01-02 \
  --printer "$capture_queue" queue.c Stack.pas) || fail "corvena print on $capture_queue failed"
wait_for "$capture_queue" "$work/capture/job-*.pdf" 2
mapfile -t jobs < <(captured)
[ ${#jobs[@]} -eq 2 ] || fail "expected 2 documents, found ${#jobs[@]}"
titles=$(cat "${jobs[0]%.pdf}.title" "${jobs[1]%.pdf}.title" | paste -sd,)
[ "$titles" = "queue.c,Stack.pas" ] || fail "job titles are '$titles', not 'queue.c,Stack.pas'"

check_document() {
  local pdf=$1 paper=$2
  shift 2
  qpdf --check "$pdf" >/dev/null || fail "$pdf is not a valid PDF"
  pdfinfo "$pdf" | grep -q "^Page size: *$paper" || fail "$pdf is not on $paper paper"
  local fonts text
  fonts=$(pdffonts "$pdf")
  echo "$fonts" | grep -Eq '^LiberationMono-Bold +.* yes +(yes|no) +yes ' ||
    fail "$pdf has no embedded bold font: $fonts"
  echo "$fonts" | grep -Eq '^LiberationMono +.* yes +(yes|no) +yes ' ||
    fail "$pdf has no embedded normal font: $fonts"
  text=$(pdftotext -layout "$pdf" -)
  for line in "$@"; do
    grep -qF -- "$line" <<<"$text" || fail "$pdf lacks the text '$line'"
  done
}
check_document "${jobs[0]}" "612 x 792 pts" "/* A ring buffer of ints. */" \
  "int ring[8]; /* storage for eight */" "return (i + 1) % 8; } // wrap around"
check_document "${jobs[1]}" "612 x 792 pts" "program Stack; { a fixed stack }" \
  "begin top := 0 end."
say "capture queue: $(basename "${jobs[0]}") queue.c, $(basename "${jobs[1]}") Stack.pas: valid, text and both fonts embedded"
pdffonts "${jobs[0]}" | sed 's/^/    /'

# Paper and orientation reach the queue: A4, the page turned by Qt.
(cd "$src" && "$corvena" print --quiet --config "$config" --printer "$capture_queue" \
  --paper a4 --landscape queue.c) || fail "corvena print --paper a4 --landscape failed"
wait_for "$capture_queue" "$work/capture/job-*.pdf" 3
landscape=$(captured | tail -n 1)
check_document "$landscape" "595 x 842 pts" "int ring[8]; /* storage for eight */"
say "capture queue: A4 landscape document valid"

# The same batch through the cups-pdf driver.
(cd "$src" && "$corvena" print --quiet --config "$config" --printer "$cupspdf_queue" \
  queue.c Stack.pas) || fail "corvena print on $cupspdf_queue failed"
wait_for "$cupspdf_queue" "$work/cups-pdf/*.pdf" 2
mapfile -t made < <(find "$work/cups-pdf" -name '*.pdf' | sort)
[ ${#made[@]} -eq 2 ] || fail "cups-pdf made ${#made[@]} documents, not 2"
for pdf in "${made[@]}"; do
  qpdf --check "$pdf" >/dev/null || fail "$pdf is not a valid PDF"
  pdfinfo "$pdf" | grep -q "^Pages: *1$" || fail "$pdf does not have one page"
done
say "cups-pdf queue: $(basename "${made[0]}"), $(basename "${made[1]}"): valid, one page each"

# The desktop program: the Printer dialogs choose the queue, the window
# prints on it. A spare queue is there to be removed by the test.
if [ -x "$gui_tests" ]; then
  mkdir -m 0777 "$work/spare"
  quietly lpadmin -p "$spare_queue" -E -v "$(basename "$backend"):$work/spare" \
    -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
  if ! output=$(cd "$work" && CORVENA_CUPS_TEST_QUEUE="$capture_queue" \
    CORVENA_CUPS_TEST_CAPTURE="$work/capture" CORVENA_CUPS_TEST_SPARE_QUEUE="$spare_queue" \
    PAPERSIZE=letter QT_QPA_PLATFORM=offscreen \
    "$gui_tests" --gtest_filter='CupsPrinterDialogs.*' 2>&1); then
    echo "$output" | grep -v -e "XDG_RUNTIME_DIR" -e "propagateSizeHints" -e "support raise" >&2
    fail "the desktop program's printing through the Printer dialog failed"
  fi
  echo "$output" | grep -q "SKIPPED" && fail "the desktop program's CUPS tests were skipped: $output"
  echo "$output" | grep -E '^\[ +(OK|PASSED) +\]' | sed 's/^/    /'
  say "desktop program: queue chosen in Printer Setup printed the source; a removed queue reported"
elif [ -n "${CI:-}" ]; then
  fail "no corvena_gui_tests at $gui_tests (build first)"
else
  say "desktop program: skipped, no corvena_gui_tests at $gui_tests"
fi

passed=yes
say "passed"
