# Esc on the title screen ends the program with exit code 1 on a cleared
# screen, and the terminal is handed back as it was.
source "$(dirname "$0")/harness.bash"

start_murlo "$(prepare_dir)"
wait_for "Beta version"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
[[ -z $(screen | tr -d ' \n') ]] || fail "screen not cleared"
