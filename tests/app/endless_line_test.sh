#!/usr/bin/env bash
# A batch from a pipe whose line never ends is refused once the line passes
# what a record may hold, instead of being read for ever: as the header
# (status 2, a usage error) and as a row (its error record, status 3). The
# test's TIMEOUT in ctest is the guard against reading for ever.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

yes a | tr -d '\n' | "$program" --batch - --quiet >/dev/null 2>"$work/err"
status=${PIPESTATUS[2]}
err=$(cat "$work/err")
[ "$status" -eq 2 ] || fail "endless header: status $status, expected 2"
expected="kelvane-report: standard input: the header line cannot be read: a cell longer than 4096 bytes; the line goes on past 2097920 bytes, so reading stops there"
[ "$err" = "$expected" ] || fail "endless header: $err"

{ printf 'id,IM,VC\nfirst,85,100\n'; yes a | tr -d '\n'; } | "$program" --batch - --format json --quiet >"$work/out" 2>"$work/err"
status=${PIPESTATUS[1]}
out=$(cat "$work/out")
err=$(cat "$work/err")
[ "$status" -eq 3 ] || fail "endless row: status $status, expected 3"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "endless row: expected two records: $out"
case $(printf '%s\n' "$out" | tail -n 1) in
  *'"line":3,"error":"line 3: a cell longer than 4096 bytes; the line goes on past 2097920 bytes, so reading stops there"'*) ;;
  *) fail "endless row: last record: $(printf '%s\n' "$out" | tail -n 1 | cut -c1-300)" ;;
esac
[ "$err" = "1 of 2 rows refused; each has an error record." ] || fail "endless row: $err"
[ "$failures" -eq 0 ] || exit 1
echo PASS
