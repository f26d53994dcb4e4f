#!/bin/sh
# kelvane-report writes the same bytes whatever locale the user has: the text
# report (with and without --decimal-comma), the JSON and CSV figures, a
# batch, and the profile chart as SVG (drawn by Qt, which sets the user's
# locale when it starts), each under LC_ALL of a locale that writes numbers
# differently from C, compared with LC_ALL=C.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scores=85.55,100.5,92.25,104,96.125,100.0
printf 'id,IM,VC,La,At,DM,TS,criterion\na,85.55,100.5,92.25,104,96.125,100.0,10\nb,70.5,,99.75,88,101.5,,\n' >"$work/batch.csv"

# Writes every output under the locale $1 into the folder $2.
write_all() {
  mkdir -p "$2"
  LC_ALL=$1 "$program" --scores "$scores" --output "$2/report.txt" --chart "$2/chart.svg" || return 1
  LC_ALL=$1 "$program" --scores "$scores" --decimal-comma --output "$2/comma.txt" || return 1
  LC_ALL=$1 "$program" --scores "$scores" --format json --output "$2/figures.json" || return 1
  LC_ALL=$1 "$program" --scores "$scores" --format csv --output "$2/figures.csv" || return 1
  LC_ALL=$1 "$program" --batch "$work/batch.csv" --format json --quiet --output "$2/batch.json" || return 1
}

write_all C "$work/C" || { echo "kelvane-report failed under LC_ALL=C"; exit 1; }
grep -q ' 16\.8 ' "$work/C/report.txt" || { echo "the report does not show the percentile rank 16.8"; exit 1; }
locale -a >"$work/locales"
status=0
for locale in de_DE.UTF-8 tr_TR.UTF-8 ar_EG.UTF-8; do
  # glibc falls back to C for a locale it lacks, which would prove nothing.
  wanted=$(printf '%s' "$locale" | sed 's/UTF-8/utf8/')
  grep -qx "$wanted" "$work/locales" || { echo "the locale $locale is not installed (./scripts/install-deps)"; exit 1; }
  write_all "$locale" "$work/$locale" || { echo "kelvane-report failed under LC_ALL=$locale"; status=1; continue; }
  for file in report.txt chart.svg comma.txt figures.json figures.csv batch.json; do
    if ! cmp -s "$work/C/$file" "$work/$locale/$file"; then
      echo "LC_ALL=$locale: $file differs from LC_ALL=C:"
      differences=$(diff "$work/C/$file" "$work/$locale/$file")
      printf '%s\n' "$differences" | sed -n 1,10p
      status=1
    fi
  done
done
exit $status
