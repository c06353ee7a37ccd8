# Esc on the title screen ends the program with exit code 1, the terminal is
# handed back as it was and the shell's screen comes back as it was.
source "$(dirname "$0")/harness.bash"

E2E_SHELL_TEXT='$ murlo'
E2E_ARGS=(.)
start_murlo "$(prepare_dir)"
wait_for "Beta version"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
expect_shell_screen
