#!/usr/bin/env bash
# Names planted by another user in a shared folder (sticky, open to all, as
# /tmp is): a link to another user's file or to root's, a named pipe of
# another user, the data file as a link. Two real unprivileged users: one
# plants, the other (and root) runs kelvane-report with every file option on
# the planted name. Each run must end with status 1 and one line naming the
# path and the reason, write nothing and feed nothing to the pipe; the
# user's own links still lead where they point. The cases run with the
# kernel's protections off and on, where the sandbox lets the test set them.
# With KELVANE (the desktop program) and Xvfb, openbox and xdotool at hand,
# the program started from the shared folder with Kelvane.txt a planted link
# leaves the link's target as it was.
#
# Usage: shared_folder_test.sh KELVANE_REPORT [KELVANE]
set -euo pipefail

report_program=$1
desktop_program=${2:-}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: creating users and planting their files needs root"
  exit 77
fi

runner=kelvane-runner
planter=kelvane-planter
for user in "$runner" "$planter"; do
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
done

top=$(mktemp -d /tmp/kelvane-shared.XXXXXX)
# The run's own records, outside what the fingerprint looks at.
scratch=$(mktemp -d)
chmod 755 "$scratch"
pids=()
sysctls=(fs.protected_symlinks fs.protected_fifos fs.protected_regular)
declare -A kept_sysctl=()
for name in "${sysctls[@]}"; do
  kept_sysctl[$name]=$(sysctl -n "$name")
done
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  for name in "${sysctls[@]}"; do
    sysctl -q -w "$name=${kept_sysctl[$name]}" 2>/dev/null || true
  done
  rm -rf "$top" "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

chmod 755 "$top"
mkdir "$top/bin" "$top/shared" "$top/runner" "$top/planter"
cp "$report_program" "$top/bin/kelvane-report"
chmod 755 "$top/bin" "$top/bin/kelvane-report"
chmod 1777 "$top/shared"
chown "$runner:" "$top/runner"
chmod 700 "$top/runner"
chown "$planter:" "$top/planter"
chmod 755 "$top/planter"
shared=$top/shared

as_user() {
  local user=$1
  shift
  if [ "$user" = root ]; then
    "$@"
  else
    setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
  fi
}
as_planter() { as_user "$planter" "$@"; }

# The files a planted link leads to: another user's that the runner may
# write, the runner's own (which the planter cannot reach otherwise) and
# root's.
printf 'the planter'"'"'s file\n' >"$top/planter/theirs.txt"
chown "$planter:" "$top/planter/theirs.txt"
chmod 666 "$top/planter/theirs.txt"
printf 'the runner'"'"'s own file\n' >"$top/runner/mine.txt"
chown "$runner:" "$top/runner/mine.txt"
chmod 600 "$top/runner/mine.txt"
printf 'root'"'"'s file\n' >"$top/root-file.txt"
chmod 644 "$top/root-file.txt"

scores=70,100,92,104,96,90
fingerprint() {
  # Every file's type, owner, size and content digest under the shared
  # folder and the targets, so that "nothing written" is one comparison.
  find "$top" -path "$top/bin" -prune -o -printf '%p %y %u %s\n' | sort
  cat "$top/planter/theirs.txt" "$top/runner/mine.txt" "$top/root-file.txt" | md5sum
}

# The planter's end of a pipe: opened for reading and writing, so that
# neither it nor a writer waits, it says "ready"; at the next line on its
# standard input it prints how many bytes the pipe received.
pipe_holder='
import os, sys
pipe = os.open(sys.argv[1], os.O_RDWR | os.O_NONBLOCK)
print("ready", flush=True)
sys.stdin.readline()
received = 0
try:
    while chunk := os.read(pipe, 65536):
        received += len(chunk)
except BlockingIOError:
    pass
print(received, flush=True)
'

# One run on a planted name: status 1, one line on standard error naming
# the path and the reason, nothing on standard output, nothing changed.
# A pipe's holder is started first and must receive nothing.
expect_refused() {
  local user=$1 what=$2 path=$3 reason=$4
  shift 4
  local before after out err status=0 captured="" holder
  before=$(fingerprint)
  if [ -p "$path" ]; then
    coproc HOLDER { setpriv --reuid="$planter" --regid="$planter" --clear-groups /usr/bin/python3 -c "$pipe_holder" "$path"; }
    holder=$HOLDER_PID
    read -r _ <&"${HOLDER[0]}"
  fi
  out=$(cd "$top/runner" 2>/dev/null || cd /; as_user "$user" "$top/bin/kelvane-report" "$@" 2>"$scratch/err") || status=$?
  err=$(cat "$scratch/err")
  if [ -p "$path" ]; then
    echo done >&"${HOLDER[1]}"
    read -r captured <&"${HOLDER[0]}"
    wait "$holder" || true
    [ "$captured" = 0 ] && captured=""
  fi
  after=$(fingerprint)
  [ "$status" -eq 1 ] || fail "$what as $user: status $status, expected 1 ($err)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what as $user: not one line: $err"
  case $err in
    *"$path: $reason") ;;
    *) fail "$what as $user: the message does not name $path and '$reason': $err" ;;
  esac
  [ -z "$out" ] || fail "$what as $user: wrote to standard output"
  [ -z "$captured" ] || fail "$what as $user: the pipe received $captured bytes"
  [ "$before" = "$after" ] || fail "$what as $user: files changed: $(diff <(echo "$before") <(echo "$after") || true)"
}

link_reason="it is a link made by another user in a folder that others may write"
pipe_reason="it is a named pipe of another user in a folder that others may write"

run_cases() {
  local user target
  for target in "$top/planter/theirs.txt" "$top/runner/mine.txt" "$top/root-file.txt"; do
    if [ "$target" = "$top/root-file.txt" ]; then user=root; else user=$runner; fi
    rm -f "$shared"/*
    as_planter ln -s "$target" "$shared/report.txt"
    as_planter ln -s "$target" "$shared/report.pdf"
    as_planter ln -s "$target" "$shared/chart.png"
    as_planter ln -s "$target" "$shared/notes.txt"
    as_planter ln -s "$target" "$shared/cases.csv"
    as_planter mkfifo -m 622 "$shared/pipe.txt"
    as_planter mkfifo -m 622 "$shared/pipe.pdf"
    as_planter mkfifo -m 622 "$shared/pipe.png"
    as_planter mkfifo -m 644 "$shared/pipe.csv"
    expect_refused "$user" "--output link" "$shared/report.txt" "$link_reason" --scores "$scores" --output "$shared/report.txt"
    expect_refused "$user" "--pdf link" "$shared/report.pdf" "$link_reason" --scores "$scores" --pdf "$shared/report.pdf"
    expect_refused "$user" "--chart link" "$shared/chart.png" "$link_reason" --scores "$scores" --chart "$shared/chart.png"
    expect_refused "$user" "--notes link" "$shared/notes.txt" "$link_reason" --scores "$scores" --notes "$shared/notes.txt"
    expect_refused "$user" "--batch link" "$shared/cases.csv" "$link_reason" --batch "$shared/cases.csv"
    expect_refused "$user" "--output pipe" "$shared/pipe.txt" "$pipe_reason" --scores "$scores" --output "$shared/pipe.txt"
    expect_refused "$user" "--pdf pipe" "$shared/pipe.pdf" "$pipe_reason" --scores "$scores" --pdf "$shared/pipe.pdf"
    expect_refused "$user" "--chart pipe" "$shared/pipe.png" "$pipe_reason" --scores "$scores" --chart "$shared/pipe.png"
    expect_refused "$user" "--notes pipe" "$shared/pipe.txt" "$pipe_reason" --scores "$scores" --notes "$shared/pipe.txt"
    expect_refused "$user" "--batch pipe" "$shared/pipe.csv" "$pipe_reason" --batch "$shared/pipe.csv"
    # A safe output beside a planted one: still nothing at all is written.
    expect_refused "$user" "--output beside a planted --pdf" "$shared/report.pdf" "$link_reason" \
      --scores "$scores" --output "$shared/own-output.txt" --pdf "$shared/report.pdf"
  done
}

# The runner's own links, in a folder of its own and in the shared folder,
# lead where they point, as documented.
own_links_work() {
  rm -f "$shared"/*
  as_user "$runner" sh -c 'cd "$1" && : >real.txt && ln -sf real.txt own.txt && ln -sf "$1/real.txt" "$2/own.txt"' \
    sh "$top/runner" "$shared"
  local where
  for where in "$top/runner/own.txt" "$shared/own.txt"; do
    as_user "$runner" "$top/bin/kelvane-report" --scores "$scores" --output "$where" \
      || fail "the runner's own link $where was refused"
    [ -L "$where" ] || fail "$where is no longer a link"
    [ -s "$top/runner/real.txt" ] || fail "the report did not reach the runner's file through $where"
    as_user "$runner" sh -c ': >"$1"' sh "$top/runner/real.txt"
  done
}

# The id of the first shown window whose title matches, within two minutes;
# empty if none. xdotool's list is captured whole, never piped into head:
# under pipefail its SIGPIPE would fail the search.
first_window_named() {
  local found
  for ((i = 0; i < 1200; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || true
    if [ -n "$found" ]; then
      echo "${found%%$'\n'*}"
      return 0
    fi
    sleep 0.1
  done
}

# The desktop program copied into the shared folder keeps its data file
# beside itself; a planted Kelvane.txt must leave the link's target alone,
# at start and at Compute.
desktop_data_file() {
  local display_file=$scratch/display work=$scratch/desktop
  rm -f "$shared"/*
  cp "$desktop_program" "$shared/kelvane"
  chmod 755 "$shared/kelvane"
  as_planter ln -s "$top/planter/theirs.txt" "$shared/Kelvane.txt"
  mkdir -p "$work/home"
  chown "$runner:" "$work/home"
  local before after
  before=$(fingerprint)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  pids+=($!)
  for ((i = 0; i < 600; i++)); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$display_file")"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  as_user "$runner" env HOME="$work/home" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 \
    "$shared/kelvane" </dev/null >"$scratch/desktop.log" 2>&1 &
  local app=$!
  pids+=("$app")
  # At start: the data file is refused in a message box.
  local window
  window=$(first_window_named '^Kelvane$')
  [ -n "$window" ] || fail "desktop: no message about the planted data file at start"
  xdotool windowactivate --sync "$window" key Return 2>/dev/null || true
  # Compute with six scores: the scores cannot be kept, and the target stays.
  local worksheet
  worksheet=$(first_window_named '^Kelvane - RBANS')
  [ -n "$worksheet" ] || fail "desktop: no worksheet"
  xdotool windowactivate --sync "$worksheet"
  for score in 85 100 92 104 96 94; do
    xdotool type --delay 20 "$score"
    xdotool key Tab
  done
  xdotool key --delay 20 Tab Tab Tab Tab Return
  window=$(first_window_named '^Kelvane$')
  [ -n "$window" ] || fail "desktop: no warning that the scores could not be kept"
  after=$(fingerprint)
  [ "$before" = "$after" ] || fail "desktop: files changed: $(diff <(echo "$before") <(echo "$after") || true)"
  [ "$(readlink "$shared/Kelvane.txt")" = "$top/planter/theirs.txt" ] || fail "desktop: the planted link was replaced"
}

settings_text() {
  local name text=""
  for name in "${sysctls[@]}"; do text+="$name=$(sysctl -n "$name") "; done
  echo "$text"
}

ran_both=yes
for setting in 0 1; do
  if ! sysctl -q -w fs.protected_symlinks=$setting fs.protected_fifos=$((2 * setting)) \
    fs.protected_regular=$((2 * setting)) 2>/dev/null; then
    ran_both=no
    echo "NOTE: the sandbox refuses to change the kernel's protections; running once with $(settings_text)"
    run_cases
    break
  fi
  echo "with $(settings_text)"
  run_cases
done
own_links_work
if [ -n "$desktop_program" ] && command -v Xvfb >/dev/null && command -v openbox >/dev/null \
  && command -v xdotool >/dev/null; then
  desktop_data_file
else
  echo "NOTE: no desktop program or no Xvfb, openbox and xdotool: the data file case did not run"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "PASS (kernel protections off and on: $ran_both)"
