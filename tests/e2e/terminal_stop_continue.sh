# Stopped from outside (SIGSTOP, which no handler sees) and continued: while
# it was stopped, someone else had the terminal in line mode with echo and
# wrote over the screen. On SIGCONT the program sets its terminal modes again
# and redraws the whole screen, and keys work as before.
source "$(dirname "$0")/harness.bash"

start_murlo "$(sample_dir)"
wait_for "Beta version"
send Enter
wait_for "Please pick a user"
drawn=$(screen)
tty=$(tmux_ display-message -p -t "$E2E_SESSION" '#{pane_tty}')
pid=$(murlo_pid)
trap 'kill -KILL "$pid" 2>/dev/null || true; e2e_cleanup' EXIT  # never left stopped
modes=$(stty -g -F "$tty")

kill -STOP "$pid"
waited=0
until [[ $(awk '{ print $3 }' "/proc/$pid/stat") == T ]]; do e2e_tick waited "the stop"; done
stty -F "$tty" sane  # what a shell leaves behind: line mode, echo
printf '\033[2J\033[Hscribbled over' >"$tty"
wait_for "scribbled over"
kill -CONT "$pid"

wait_gone "scribbled over"
waited=0
until [[ $(screen) == "$drawn" ]]; do e2e_tick waited "the whole screen drawn again"; done
waited=0
until [[ $(stty -g -F "$tty") == "$modes" ]]; do e2e_tick waited "the program's terminal modes"; done

send Down  # keys act at once, without a line end
wait_for "► Jonas Becker"
send Escape
expect_eq "$(exit_code)" 1 "exit code after Esc"
expect_terminal_restored
