# A settings file or a user file that cannot be opened: the program clears
# the screen, names the file, exits with 1, and the message stays readable in
# the terminal after the exit.
source "$(dirname "$0")/harness.bash"

# No murlo.ini in the current directory.
start_murlo "$(prepare_dir)"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code without murlo.ini"
expect_terminal_restored
expect_eq "$(row 1)" "Error opening MURLO.INI" "settings error line"
expect_eq "$(row 2)" "Make sure its in the default directory." "settings hint line"
[[ -z $(screen | sed 1,2d | tr -d ' \n') ]] || fail "the rest of the screen is not clear"

# murlo.ini present, murlo.dta missing from the directory it names.
dir=$(sample_dir)
rm "$dir/murlo.dta"
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code without murlo.dta"
expect_terminal_restored
expect_eq "$(row 1)" "Error opening MURLO.DTA" "user file error line"
expect_eq "$(row 2)" "Make sure its in the default directory." "user file hint line"
