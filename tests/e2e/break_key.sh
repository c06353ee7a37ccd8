# Ctrl-C is the break key: "^C" and a line end at the cursor, exit code 255,
# and the last screen stays readable after the program has ended.
source "$(dirname "$0")/harness.bash"

start_murlo "$(prepare_dir)"
wait_for "Beta version"
send C-c
expect_eq "$(exit_code)" 255 "exit code"
expect_terminal_restored
expect_eq "$(row 15)" "^C" "break mark where the cursor stood"
expect_eq "$(row 1)" "Beta version 1.0b..." "title kept"
expect_eq "$(row 10)" "$(printf '%20s%s' '' 'Murlo')" "box kept"
