# Ctrl-C is the break key: exit code 255, the terminal handed back as it was,
# and the shell's screen back as it was before the program started.
source "$(dirname "$0")/harness.bash"

E2E_SHELL_TEXT='$ murlo'
E2E_ARGS=(.)
start_murlo "$(prepare_dir)"
wait_for "Beta version"
send C-c
expect_eq "$(exit_code)" 255 "exit code"
expect_terminal_restored
expect_shell_screen
