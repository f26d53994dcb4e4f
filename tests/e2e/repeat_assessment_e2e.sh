#!/usr/bin/env bash
# The Repeat Assessment window end to end, as a user drives it: the real
# kelvane under its own Xvfb with openbox, keys pressed through xdotool.
# Computes the worksheet's report for the first occasion, opens the window
# with Ctrl+R, types both occasions' scores, chooses the regression method
# with the arrow keys, opens the example data set through the Open dialog,
# presses Compute with its Alt key and saves the results with Ctrl+S; the file
# must equal kelvane-report's output for the same scores, data set and method.
# Checks that the window's scores file is private.
#
# Usage: repeat_assessment_e2e.sh KELVANE KELVANE_REPORT DATA_SET
# With KELVANE_E2E_SHOTS set to a folder, screenshots of the steps go there.
set -euo pipefail

kelvane=$1
kelvane_report=$2
data_set=$3
screen_size=1280x1024
scale=1
first=(85 100 92 104 96 94)
second=(78 97 "" 99.5 80 88)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source-path=SCRIPTDIR source=e2e_session.sh
source "$here/e2e_session.sh"

type_fields() {
  local score
  for score in "$@"; do
    [ -n "$score" ] && xdotool type --delay 20 "$score"
    xdotool key Tab
  done
}

start_kelvane

worksheet=$(window_named '^Kelvane - RBANS')
xdotool windowactivate --sync "$worksheet"
type_fields "${first[@]}"
# From the first option group on: the other two groups, the notes box, then
# Compute.
xdotool key --delay 20 Tab Tab Tab Tab Return
results=$(window_named '^Results viewer: ')
# Return to Worksheet has the focus; Enter presses it.
xdotool windowactivate --sync "$results" key Return
worksheet_shown() { [[ $'\n'$(windows_named '^Kelvane - RBANS')$'\n' == *$'\n'"$worksheet"$'\n'* ]]; }
wait_for "the worksheet to come back" worksheet_shown

xdotool windowactivate --sync "$worksheet" key ctrl+r
repeat=$(window_named '^Repeat Assessment - ')
xdotool windowactivate --sync "$repeat"
# The focus starts in the first occasion's first field; the twelve fields
# follow in order, then Use the worksheet's scores, then the method group.
type_fields "${first[@]}" "${second[@]}"
xdotool key --delay 20 Tab Down Down
xdotool key alt+o
dialog=$(window_named '^Open a retest data set$')
xdotool windowactivate --sync "$dialog" key ctrl+a
xdotool type --delay 10 "$data_set"
xdotool key Return
wait_for "the open dialog to close" no_window_named '^Open a retest data set$'
shot repeat-assessment
xdotool windowactivate --sync "$repeat" key alt+c
no_window_named '^Kelvane$' || fail "a message box came up during Compute"

results=$(window_named '^Results viewer: ')
xdotool windowactivate --sync "$results" key ctrl+s
dialog=$(window_named '^Save As$')
saved="$work/out/report.txt"
xdotool windowactivate --sync "$dialog" key ctrl+a
xdotool type --delay 10 "$saved"
xdotool key Return
wait_for "the saved report" test -s "$saved"
shot repeat-results

join() { local IFS=,; echo "$*"; }
"$kelvane_report" --scores "$(join "${first[@]}")" --retest "$(join "${second[@]}")" --retest-data "$data_set" \
  --change-method regression >"$work/expected.txt"
tr -d '\r' <"$saved" >"$work/saved-lf.txt"
diff -u "$work/expected.txt" "$work/saved-lf.txt" || fail "the saved results differ from kelvane-report's"

scores_file="$work/bin/KelvaneRepeat.txt"
[ -f "$scores_file" ] || fail "no scores file $scores_file"
mode=$(stat -c %a "$scores_file")
[ "$mode" = 600 ] || fail "the scores file has mode $mode"
echo "PASS: repeat assessment"
