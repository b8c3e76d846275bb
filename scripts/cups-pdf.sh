#!/usr/bin/env bash
# Makes a PDF printer queue available for the printing tests: starts the CUPS
# scheduler when it is not running and adds a queue on the cups-pdf backend, whose
# files land in the user's ~/PDF. Never fails the caller: without a scheduler the
# end-to-end printing test skips itself.
set -uo pipefail
queue="${1:-quorvante-pdf}"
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
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null || echo "cups-pdf.sh: could not add $queue"
fi
# The PDF-to-PostScript step through cairo keeps the texts readable in the PDF files.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
exit 0
