#!/bin/sh
# The terminal game as the desktop starts it, on the virtual X server this
# runs under:
# - the installed desktop entry (zembaqix-terminal), run as a desktop runs it, with xterm as the
#   system's terminal (x-terminal-emulator): a one-player game is played to
#   its end with key events;
# - the game started in a new 80 x 24 xterm (the usual size of a new
#   terminal window) that honours the window-size request: the game asks
#   for the row it lacks and shows its opening screen.
# PREFIX is the installation, GAMES its games' directory.
set -eu
prefix=$1
games=$2
entry="$prefix/share/applications/zembaqix.desktop"
work=$(mktemp -d)
log="$work/xterm.log"
xterm=""
fail() {
  echo "desktop-entry: $*" >&2
  [ -f "$log" ] && tr -c '[:print:]\n' '.' <"$log" | tail -c 1500 >&2
  exit 1
}
trap '[ -n "$xterm" ] && kill "$xterm" 2>/dev/null; rm -rf "$work"' EXIT

# xterm as the system's terminal; it writes everything the game sends into
# its log, where the test reads the screen's words.
mkdir "$work/bin" "$work/home"
cat >"$work/bin/x-terminal-emulator" <<END
#!/bin/sh
exec xterm -l -lf "$log" "\$@"
END
chmod +x "$work/bin/x-terminal-emulator"
export HOME="$work/home" XDG_DATA_HOME="" PATH="$work/bin:$prefix/$games:$PATH"

# Waits until TEXT shows up in the log after byte MARK (the log's size
# when the last key was sent).
mark=0
wait_for() {
  for _ in $(seq 100); do
    if tail -c +"$((mark + 1))" "$log" 2>/dev/null | grep -q -F -- "$1"; then
      return 0
    fi
    sleep 0.2
  done
  fail "\"$1\" never showed"
}
# Sends key KEY to the xterm once TEXT shows and its cue has played (the
# game reads a key only then, throwing away the keys typed before).
press_at() {
  wait_for "$1"
  sleep 1
  mark=$(wc -c <"$log")
  xdotool key "$2"
}
# Waits for the xterm to close.
wait_closed() {
  for _ in $(seq 50); do
    kill -0 "$xterm" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$xterm" 2>/dev/null && fail "$1"
  wait "$xterm" || true
  xterm=""
}

# The desktop entry.
grep -qx 'Terminal=false' "$entry" || fail "$entry starts no terminal itself"
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || fail "$entry has no Exec line"
# shellcheck disable=SC2086
$command 2>/dev/null &
xterm=$!
window=$(xdotool search --sync --pid "$xterm" | head -n 1)
# Without a window manager the keyboard follows the pointer: keys typed
# with the XTEST extension reach the window under it, as a player's would.
xdotool mousemove --window "$window" 40 40
wait_for "Press any key to begin"
grep -q "needs a terminal" "$log" && fail "the game said its terminal is too small"
press_at "Press any key to begin" space
press_at "(Y/N)" n
press_at "How many players" 1
# The name field keeps keys typed ahead: the name goes in at once.
wait_for "Player #1"
mark=$(wc -c <"$log")
xdotool type --delay 100 Ann
xdotool key Return
press_at "hit any key to start spinner" Escape
press_at "Exit to DOS" y
press_at "Hit any key to say goodbye" space
wait_closed "the game from the desktop entry did not end"
[ -f "$HOME/.local/share/zembaqix/ZEMBAQIX.WIN" ] ||
  fail "the game kept no high scores in the player's data directory"

# A new 80 x 24 terminal that honours the request to grow.
rm -f "$log"
mark=0
xterm -xrm 'XTerm*allowWindowOps: true' -geometry 80x24 -l -lf "$log" \
  -e zembaqix 2>/dev/null &
xterm=$!
wait_for "Press any key to begin"
grep -q -F "$(printf '\033[8;25;80t')" "$log" ||
  fail "the game did not ask the terminal for 80 x 25"
grep -q "needs a terminal" "$log" && fail "the game said its terminal is too small"
kill "$xterm"
xterm=""
echo "desktop-entry: the desktop entry plays, and an 80 x 24 terminal grows"
