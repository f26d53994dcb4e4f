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

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/kelvane.log" ] && sed 's/^/kelvane: /' "$work/kelvane.log" >&2
  exit 1
}

# Polls a condition every tenth of a second for up to a minute.
wait_for() {
  local what=$1
  shift
  for ((i = 0; i < 600; i++)); do
    if "$@" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# The id of the shown window whose title matches the pattern, once there
# (within two minutes: Compute runs in a sanitizer build). A search can fail
# on a window that goes while it looks, so it is repeated.
window_named() {
  local found
  for ((i = 0; i < 1200; i++)); do
    if found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [ -n "$found" ]; then
      echo "${found%%$'\n'*}"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$1\""
}
# xdotool's list is captured whole: piped into grep -q, xdotool could die of
# SIGPIPE, and under pipefail a window that is there would count as gone.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
no_window_named() { [ -z "$(windows_named "$1")" ]; }

shot() {
  if [ -n "${KELVANE_E2E_SHOTS:-}" ]; then
    import -window root "$KELVANE_E2E_SHOTS/$1.png"
  fi
}

# The window with its frame lies whole on the screen. xwininfo gives the
# window's own place on the screen (xdotool's geometry counts the frame in).
on_screen() {
  local window=$1 x y width height left right top bottom screen_width screen_height
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')
  height=$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  if ((x - left < 0 || y - top < 0 || x + width + right > screen_width || y + height + bottom > screen_height)); then
    fail "window $window with its frame ($((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))) is not whole on the ${screen_width}x${screen_height} screen"
  fi
}

# A display of its own, and a window manager on it.
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for "Xvfb" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
openbox_ready() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true) == *"window id"* ]]; }
wait_for "openbox" openbox_ready

# The program in a folder of its own, so that its data file stays out of the
# build tree, and a home of its own.
mkdir -p "$work/bin" "$work/home" "$work/runtime" "$work/out"
chmod 700 "$work/runtime"
cp "$kelvane" "$work/bin/kelvane"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" LC_ALL=C.UTF-8 \
  LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" "$work/bin/kelvane" </dev/null >"$work/kelvane.log" 2>&1 &
app=$!
pids+=("$app")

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
