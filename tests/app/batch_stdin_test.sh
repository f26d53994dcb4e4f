#!/bin/sh
# kelvane-report --batch - reads standard input and writes one record per row,
# in order, the refused row included, and exits with status 3.
set -u
program=$1
out=$(printf 'id,IM,VC\nok,85,100\nfew,85,\n' | "$program" --batch - --format json --quiet)
status=$?
test "$status" -eq 3 || { echo "status $status, expected 3"; exit 1; }
test "$(printf '%s\n' "$out" | wc -l)" -eq 2 || { echo "expected two records: $out"; exit 1; }
first=$(printf '%s\n' "$out" | sed -n 1p)
second=$(printf '%s\n' "$out" | sed -n 2p)
case $first in *'"id":"ok","line":2,"options"'*) ;; *) echo "first record: $out"; exit 1 ;; esac
case $second in *'"id":"few","line":3,"error":'*) ;; *) echo "second record: $out"; exit 1 ;; esac
