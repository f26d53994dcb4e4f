# What the desktop program's end-to-end scripts share: a work folder removed
# at the end, a display of its own with openbox on it, the program started
# from a folder of its own, and the helpers that wait for windows and take
# screenshots. Sourced by a script that has set kelvane, screen_size, scale
# and here.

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

# Starts the program as a user would; app is its process id.
start_kelvane() {
  # The program in a folder of its own, so that its data file stays out of the
  # build tree, and a home of its own.
  mkdir -p "$work/bin" "$work/home" "$work/runtime" "$work/out"
  chmod 700 "$work/runtime"
  cp "$kelvane" "$work/bin/kelvane"
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" LC_ALL=C.UTF-8 \
    LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" "$work/bin/kelvane" </dev/null >"$work/kelvane.log" 2>&1 &
  app=$!
  pids+=("$app")
}
