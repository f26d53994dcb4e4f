#!/usr/bin/env bash
# The desktop program end to end, as a user drives it: the real kelvane under
# its own Xvfb with openbox, keys pressed through xdotool. Types six scores
# (with an Alt+A among them, which must type nothing), presses Compute with
# Enter, closes the results window with Alt+F4 before saving (cancelling the
# question about unsaved reports), saves the report with Ctrl+S through the
# save dialog and compares the file with kelvane-report's output for the
# same scores, returns to the worksheet with Enter, closes it with Alt+F4 (answering No, then Yes to the
# Exit question) and checks that both windows lay whole on the screen.
#
# Usage: kelvane_e2e.sh KELVANE KELVANE_REPORT [SCREEN_SIZE [SCALE_FACTOR]]
# With KELVANE_E2E_SHOTS set to a folder, screenshots of the steps go there.
set -euo pipefail

kelvane=$1
kelvane_report=$2
screen_size=${3:-1280x1024}
scale=${4:-1}
scores=(85 100 92 104 96 94)
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source-path=SCRIPTDIR source=e2e_session.sh
source "$here/e2e_session.sh"

start_kelvane

worksheet=$(window_named '^Kelvane - RBANS')
xdotool windowactivate --sync "$worksheet"
on_screen "$worksheet"

# The focus starts in the first score field. Alt+A, between the digits of
# the first score, must type nothing: a stray letter would stop Compute with
# an error instead of a report.
first=${scores[0]}
xdotool type --delay 20 "${first:0:1}"
xdotool key --delay 20 alt+a
xdotool type --delay 20 "${first:1}"
xdotool key Tab
for score in "${scores[@]:1}"; do
  xdotool type --delay 20 "$score"
  xdotool key Tab
done
shot worksheet
# From the first option group on: the other two groups, the notes box, then
# Compute.
xdotool key --delay 20 Tab Tab Tab Tab Return

results=$(window_named '^Results viewer: ')
xdotool windowactivate --sync "$results"
no_window_named '^Kelvane$' || fail "a message box came up during Compute"
on_screen "$results"
shot results

# Alt+F4 on the results window while the report is not saved: the question
# about unsaved reports; Escape (Cancel) keeps the program and the report.
xdotool key alt+F4
question=$(window_named '^Kelvane$')
shot unsaved-question
xdotool windowactivate --sync "$question" key Escape
wait_for "the question to go" no_window_named '^Kelvane$'
kill -0 "$app" 2>/dev/null || fail "the program ended although the unsaved-reports question was cancelled"
xdotool search --onlyvisible --name '^Results viewer: ' >/dev/null || fail "the results window went away after Cancel"
xdotool windowactivate --sync "$results"

# Ctrl+S: the save dialog takes the path typed into its name field.
xdotool key ctrl+s
dialog=$(window_named '^Save As$')
saved="$work/out/report.txt"
xdotool windowactivate --sync "$dialog" key ctrl+a
xdotool type --delay 10 "$saved"
xdotool key Return
wait_for "the saved report" test -s "$saved"
wait_for "the save dialog to close" no_window_named '^Save As$'
"$kelvane_report" --scores "$(IFS=,; echo "${scores[*]}")" >"$work/expected.txt"
tr -d '\r' <"$saved" >"$work/saved-lf.txt"
diff -u "$work/expected.txt" "$work/saved-lf.txt" || fail "the saved report differs from kelvane-report's"
if ! grep -q $'\r$' "$saved"; then
  fail "the saved report's lines do not end in CR LF"
fi

# Return to Worksheet has the focus; Enter presses it.
xdotool windowactivate --sync "$results"
xdotool key Return
worksheet_shown() { [[ $'\n'$(windows_named '^Kelvane - RBANS')$'\n' == *$'\n'"$worksheet"$'\n'* ]]; }
wait_for "the worksheet to come back" worksheet_shown
wait_for "the results window to go" no_window_named '^Results viewer: '

# Alt+F4 on the worksheet while a report is held: the Exit question. No
# keeps the program running; Yes ends it.
xdotool windowactivate --sync "$worksheet"
xdotool key alt+F4
question=$(window_named '^Kelvane$')
shot question
xdotool windowactivate --sync "$question" key Escape
wait_for "the question to go" no_window_named '^Kelvane$'
kill -0 "$app" 2>/dev/null || fail "the program ended although the question was answered No"
xdotool search --onlyvisible --name '^Kelvane - RBANS' >/dev/null || fail "the worksheet went away after No"

xdotool windowactivate --sync "$worksheet"
xdotool key alt+F4
question=$(window_named '^Kelvane$')
xdotool windowactivate --sync "$question" key Return
wait_for "the program to end" sh -c "! kill -0 $app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS: ${screen_size} at scale ${scale}"
