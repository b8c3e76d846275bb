#!/usr/bin/env bash
# Makes a PDF printer queue available for the printing tests: starts the CUPS
# scheduler when it is not running and adds a queue on the cups-pdf backend, whose
# files land in the user's ~/PDF. Never fails the caller: without a scheduler the
# end-to-end printing test skips itself.
# A second argument sets a queue that refuses documents, for the tests of refused
# printouts: "reject" (the queue does not accept jobs, as cupsreject leaves it) or
# "stop" (the queue accepts jobs but is stopped, as cupsdisable leaves it). The
# shared queue quorvante-pdf is never set so.
set -uo pipefail
queue="${1:-quorvante-pdf}"
state="${2:-}"
if [ -n "$state" ] && [ "$queue" = quorvante-pdf ]; then
  echo "cups-pdf.sh: quorvante-pdf is shared and always takes documents"
  exit 0
fi
command -v cupsd >/dev/null || { echo "cups-pdf.sh: cupsd is not installed"; exit 0; }
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "cups-pdf.sh: the CUPS scheduler could not be started"
  exit 0
fi
# A refusing queue sends what it would print to a port no printer listens on, and is
# added refusing (without -E): a document it should have refused never lands among
# the shared queue's files.
device=cups-pdf:/
enable=(-E)
[ -n "$state" ] && { device=socket://127.0.0.1:9; enable=(); }
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -v "$device" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd "${enable[@]}" 2>/dev/null ||
    echo "cups-pdf.sh: could not add $queue"
fi
# The PDF-to-PostScript step through cairo keeps the texts readable in the PDF files.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
[ -n "$state" ] && { lpadmin -p "$queue" -v "$device" 2>/dev/null || true; }
case "$state" in
  reject)
    cupsenable "$queue" 2>/dev/null || true
    cupsreject -r "hors service" "$queue" 2>/dev/null || echo "cups-pdf.sh: could not reject jobs on $queue"
    ;;
  stop)
    cupsaccept "$queue" 2>/dev/null || true
    cupsdisable -r "en panne" "$queue" 2>/dev/null || echo "cups-pdf.sh: could not stop $queue"
    ;;
esac
exit 0
