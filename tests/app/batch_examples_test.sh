#!/bin/sh
# The batch examples shipped with the documents are what kelvane-report writes
# for the sample today, in CSV and in JSON: a change to the figures' last
# digits cannot leave them behind.
set -u
program=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --batch "$examples/sample.csv" --output "$work/records.csv" --quiet
test $? -eq 3 || { echo "the sample's refused rows should give status 3"; exit 1; }
"$program" --batch "$examples/sample.csv" --format json --output "$work/records.jsonl" --quiet
test $? -eq 3 || { echo "the sample's refused rows should give status 3"; exit 1; }
cmp "$work/records.csv" "$examples/sample-records.csv" || { diff "$work/records.csv" "$examples/sample-records.csv"; exit 1; }
cmp "$work/records.jsonl" "$examples/sample.jsonl" || { diff "$work/records.jsonl" "$examples/sample.jsonl"; exit 1; }
