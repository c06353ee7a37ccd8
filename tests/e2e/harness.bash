# End-to-end harness: runs the real build/murlo in a detached tmux server of
# its own (private socket, no user configuration) at an exact size, types at
# it and reads the screen as a person sees it. Every wait polls for what it
# expects until a deadline; nothing is synchronised by sleeping.
#
# A scenario sources this file and uses:
#   dir=$(prepare_dir [FILE...])   a fresh data directory with copies of FILEs
#   sample_dir                     a fresh data directory with the bundled sample
#   start_murlo DIR [COLS ROWS]    starts the program there (80 x 25 by default),
#                                  with E2E_ARGS (an array) as its arguments and
#                                  E2E_ENV (an array of NAME=VALUE) in its
#                                  environment; E2E_SHELL_TEXT, when set, is
#                                  printed in the terminal before the program starts
#   start_chat DIR                 starts it there and opens a conversation with
#                                  the selected profile (title, main menu, Enter)
#   log_on                         in a conversation: Alt+L, the notice dismissed
#   send KEYS...                   tmux key names: Escape Enter C-c Up F1 ...
#   send_text TEXT                 typed literally
#   wait_for TEXT [SECONDS]        until TEXT is on the screen
#   wait_gone TEXT [SECONDS]       until it is not
#   screen / screen_colours        the screen as text / with SGR colour codes
#   screen_joined                  the screen as text, wrapped lines joined
#   row N                          screen row N (1-25), trailing blanks removed
#   style_at COL ROW               "fg=N bg=N" (and " blink"), DOS colour numbers
#   attributes_at COL ROW          "bold blink reverse" as far as set, else "plain"
#   cursor_at                      "COL ROW" of the terminal cursor, from 1
#   resize COLS ROWS               resizes the terminal
#   exit_code                      waits for the program to end; its exit code
#   murlo_pid                      the program's process id
#   expect_eq ACTUAL EXPECTED WHAT / expect_screen_has TEXT / fail MESSAGE
#   expect_terminal_restored       stty -g after the program equals before
#   expect_shell_screen [TEXT...]  the screen shows E2E_SHELL_TEXT and then the
#                                  lines TEXT, nothing else (trailing blank rows aside)
#   stop_murlo                     ends the tmux server (done at exit anyway)
# Environment: MURLO_BINARY (the program), MURLO_SOURCE_DIR, E2E_TERM (the
# terminal type inside tmux, tmux-256color by default), E2E_KEEP=1 keeps the
# work directory for a look after a failure. HOME and XDG_DATA_HOME point into
# the work directory ($E2E_HOME), so no run touches the person's own data.

set -euo pipefail

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

E2E_SOURCE_DIR=${MURLO_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
MURLO_BINARY=${MURLO_BINARY:-$E2E_SOURCE_DIR/build/murlo}
E2E_DEADLINE=${E2E_DEADLINE:-10}
E2E_SESSION=murlo
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/murlo-e2e.XXXXXX")
E2E_SOCKET="murlo-e2e-$$-$RANDOM"
E2E_RUNS=0
E2E_HOME=$E2E_WORK/home
mkdir -p "$E2E_HOME"
export HOME=$E2E_HOME XDG_DATA_HOME=$E2E_HOME/.local/share
E2E_ARGS=()
E2E_ENV=()

[[ -x $MURLO_BINARY ]] || { echo "FAIL: no program at $MURLO_BINARY"; exit 1; }

tmux_() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
  tmux_ kill-server >/dev/null 2>&1 || true
  if [[ ${E2E_KEEP:-0} == 1 ]]; then
    echo "kept $E2E_WORK"
  else
    rm -rf "$E2E_WORK"
  fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*"
  if tmux_ has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- screen ---"
    tmux_ capture-pane -p -t "$E2E_SESSION" || true
    echo "--------------"
  fi
  exit 1
}

prepare_dir() {
  local dir
  dir=$(mktemp -d "$E2E_WORK/data.XXXXXX")
  if (($# > 0)); then cp -R "$@" "$dir/"; fi
  echo "$dir"
}

sample_dir() {
  local dir
  dir=$(prepare_dir)
  cp -R "$E2E_SOURCE_DIR/sample/." "$dir/"
  echo "$dir"
}

# The run's files: the wrapper records the process id, stty -g before and
# after, and the exit code (written last, so its presence means all is there).
e2e_run_file() { echo "$E2E_WORK/run$E2E_RUNS.$1"; }

start_murlo() {
  local dir=$1 columns=${2:-80} rows=${3:-25}
  stop_murlo
  E2E_RUNS=$((E2E_RUNS + 1))
  rm -f "$E2E_WORK/run$E2E_RUNS".*  # a subshell may have counted the same runs
  local wrapper config command
  wrapper=$(e2e_run_file wrapper)
  config=$(e2e_run_file tmux.conf)
  command=$(printf '%q ' env "${E2E_ENV[@]}" "$MURLO_BINARY" "${E2E_ARGS[@]}")
  cat >"$wrapper" <<WRAPPER
cd "$dir" || exit 1
stty -g > "$(e2e_run_file stty-before)"
${E2E_SHELL_TEXT:+printf '%s\n' $(printf '%q' "$E2E_SHELL_TEXT")}
( echo "\$BASHPID" > "$(e2e_run_file pid)"; exec $command )
code=\$?
stty -g > "$(e2e_run_file stty-after)"
echo "\$code" > "$(e2e_run_file exit).tmp"
mv "$(e2e_run_file exit).tmp" "$(e2e_run_file exit)"
exec sleep 3600
WRAPPER
  cat >"$config" <<CONFIG
set -g default-terminal "${E2E_TERM:-tmux-256color}"
set -g status off
set -g escape-time 0
set -g history-limit 0
CONFIG
  tmux_ -f "$config" new-session -d -s "$E2E_SESSION" -x "$columns" -y "$rows" \
    "env -u TMUX bash '$wrapper'"
  local waited=0
  until [[ -s $(e2e_run_file pid) ]]; do
    e2e_tick waited "the program to start"
  done
}

start_chat() {
  start_murlo "$1"
  wait_for "Beta version"
  send Enter
  wait_for "Please pick a user"
  send Enter
  wait_for "Chat Menu"
}

log_on() {
  send M-l
  wait_for "Log File: ON,  Press a key..."
  send Space
  wait_gone "Log File: ON"
}

stop_murlo() {
  tmux_ kill-server >/dev/null 2>&1 || true
}

# One poll step of a wait: fails past the deadline. $1 names the counter.
e2e_tick() {
  local -n counter=$1
  counter=$((counter + 1))
  if ((counter > ${3:-$E2E_DEADLINE} * 20)); then fail "timed out waiting for $2"; fi
  sleep 0.05
}

send() { tmux_ send-keys -t "$E2E_SESSION" "$@"; }
send_text() { tmux_ send-keys -t "$E2E_SESSION" -l "$1"; }

screen() { tmux_ capture-pane -p -t "$E2E_SESSION"; }
screen_colours() { tmux_ capture-pane -p -e -t "$E2E_SESSION"; }
screen_joined() { tmux_ capture-pane -p -J -t "$E2E_SESSION"; }

row() {
  local text
  text=$(tmux_ capture-pane -p -t "$E2E_SESSION" -S $(($1 - 1)) -E $(($1 - 1)))
  echo "${text%"${text##*[! ]}"}"
}

wait_for() {
  local waited=0
  until screen | grep -qF -- "$1"; do e2e_tick waited "\"$1\"" "${2:-$E2E_DEADLINE}"; done
}

wait_gone() {
  local waited=0
  while screen | grep -qF -- "$1"; do e2e_tick waited "\"$1\" to go" "${2:-$E2E_DEADLINE}"; done
}

resize() { tmux_ resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

cursor_at() {
  local position
  position=$(tmux_ display-message -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}')
  echo "$((${position% *} + 1)) $((${position#* } + 1))"
}

murlo_pid() { cat "$(e2e_run_file pid)"; }

exit_code() {
  local waited=0
  until [[ -f $(e2e_run_file exit) ]]; do e2e_tick waited "the program to end"; done
  cat "$(e2e_run_file exit)"
}

expect_terminal_restored() {
  exit_code >/dev/null
  local before after
  before=$(cat "$(e2e_run_file stty-before)")
  after=$(cat "$(e2e_run_file stty-after)")
  [[ $before == "$after" ]] || fail "terminal modes not restored: $before -> $after"
}

expect_shell_screen() {
  local expected shown
  expected=$(printf '%s\n' ${E2E_SHELL_TEXT:+"$E2E_SHELL_TEXT"} "$@")
  shown=$(screen_joined | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
  [[ $shown == "$expected" ]] || fail "the shell's screen is not as it was: \"$shown\""
}

expect_eq() {
  [[ $1 == "$2" ]] || fail "$3: got \"$1\", expected \"$2\""
}

expect_screen_has() {
  screen | grep -qF -- "$1" || fail "screen lacks \"$1\""
}

# Reads the SGR state of one cell into cell_fg, cell_bg (as tmux gives
# them), cell_bold, cell_blink and cell_reverse; fails when there is no cell.
e2e_cell() {
  local column=$1 row=$2 line
  line=$(tmux_ capture-pane -p -e -N -t "$E2E_SESSION" -S $((row - 1)) -E $((row - 1)))
  local LC_ALL=C
  local -a ansi_to_dos=(0 4 2 6 1 5 3 7)
  local fg=default bg=default bold=0 blink=0 reverse=0 i=0 seen=0 c params code
  local -a codes
  while ((i < ${#line})); do
    c=${line:i:1}
    if [[ $c == $'\e' ]]; then
      params=${line:i+2}
      params=${params%%m*}
      i=$((i + 3 + ${#params}))
      IFS=';' read -r -a codes <<<"${params:-0}"
      ((${#codes[@]} > 0)) || codes=(0)
      local k=0
      while ((k < ${#codes[@]})); do
        code=${codes[k]:-0}
        case $code in
          0) fg=default bg=default bold=0 blink=0 reverse=0 ;;
          1) bold=1 ;;
          22) bold=0 ;;
          5) blink=1 ;;
          25) blink=0 ;;
          7) reverse=1 ;;
          27) reverse=0 ;;
          3[0-7]) fg=${ansi_to_dos[code - 30]} ;;
          39) fg=default ;;
          4[0-7]) bg=${ansi_to_dos[code - 40]} ;;
          49) bg=default ;;
          9[0-7]) fg=$((${ansi_to_dos[code - 90]} + 8)) ;;
          10[0-7]) bg=$((${ansi_to_dos[code - 100]} + 8)) ;;
          38 | 48)
            if [[ ${codes[k + 1]:-} == 5 ]]; then
              local n=${codes[k + 2]:-0} value
              if ((n < 16)); then value=$((${ansi_to_dos[n % 8]} + n / 8 * 8)); else value=x$n; fi
              if [[ $code == 38 ]]; then fg=$value; else bg=$value; fi
              k=$((k + 2))
            fi
            ;;
        esac
        k=$((k + 1))
      done
      continue
    fi
    if [[ $c != [$'\x80'-$'\xbf'] ]]; then
      seen=$((seen + 1))
      if ((seen == column)); then
        cell_fg=$fg cell_bg=$bg cell_bold=$bold cell_blink=$blink cell_reverse=$reverse
        return 0
      fi
    fi
    i=$((i + 1))
  done
  return 1
}

# The colours of one cell, read from tmux's SGR output and given back as DOS
# colour numbers: bright ANSI colours (90-97, 100-107, 256-colour 8-15) and
# bold with a dark colour, as an 8-colour terminal shows it, both count as the
# bright half (8-15). Reverse video swaps the two.
style_at() {
  e2e_cell "$1" "$2" || { echo "no cell at $1,$2"; return; }
  local f=$cell_fg b=$cell_bg
  if ((cell_reverse)); then f=$cell_bg b=$cell_fg; fi
  if ((cell_bold)) && [[ $f =~ ^[0-7]$ ]]; then f=$((f + 8)); fi
  echo "fg=$f bg=$b$( ((cell_blink)) && echo " blink")"
}

attributes_at() {
  e2e_cell "$1" "$2" || { echo "no cell at $1,$2"; return; }
  local words=()
  ((cell_bold)) && words+=(bold)
  ((cell_blink)) && words+=(blink)
  ((cell_reverse)) && words+=(reverse)
  echo "${words[*]:-plain}"
}
