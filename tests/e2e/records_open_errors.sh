# A settings file or a user file that cannot be opened: the program clears
# the screen, names the file, exits with 1, and the message stays readable in
# the terminal after the exit, followed by one line on standard error with
# the file's full path (control characters in it shown as "?") and what to do.
source "$(dirname "$0")/harness.bash"

# No murlo.ini in the directory given.
dir=$(prepare_dir)
E2E_ARGS=("$dir")
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code without murlo.ini"
expect_terminal_restored
expect_shell_screen "Error opening MURLO.INI" "Make sure its in the default directory." "" \
  "murlo: $dir/murlo.ini: no such file; run murlo in your data directory or see murlo(1)"

# murlo.ini present, murlo.dta missing from the directory it names, which
# is a directory of its own.
dir=$(sample_dir)
mkdir "$dir/data"
mv "$dir/murlo.lan" "$dir/data/"
rm "$dir/murlo.dta"
sed -i 's/^\(Murlo directory........: \)\r$/\1data\/\r/' "$dir/murlo.ini"
E2E_ARGS=()
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code without murlo.dta"
expect_terminal_restored
expect_shell_screen "Error opening MURLO.DTA" "Make sure its in the default directory." "" \
  "murlo: $dir/data/murlo.dta: no such file; check the last line of murlo.ini or see murlo(1)"

# A directory line that holds terminal commands (a window title, a cleared
# screen): the line on standard error shows them as "?", so the message stays.
dir=$(sample_dir)
sed -i 's/^\(Murlo directory........: \)\r$/\1\x1b]2;caught\x07\x1b[2J\/\r/' "$dir/murlo.ini"
grep -q $'caught\a' "$dir/murlo.ini" || fail "fixture: no directory line"
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code with commands in the directory line"
expect_shell_screen "Error opening MURLO.DTA" "Make sure its in the default directory." "" \
  "murlo: $dir/?]2;caught??[2J/murlo.dta: no such file; check the last line of murlo.ini or see murlo(1)"
[[ $(tmux_ display-message -p -t "$E2E_SESSION" '#{pane_title}') != caught ]] ||
  fail "the directory line set the window title"
