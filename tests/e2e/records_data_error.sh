# A user file whose profiles are not closed by "***": the data-error line is
# written below what the screen showed, the program exits with 1, and one
# more line names the file in full.
source "$(dirname "$0")/harness.bash"

dir=$(sample_dir)
sed -i 's/^\*\*\*/---/' "$dir/murlo.dta"
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
expect_screen_has "Data error reading murlo.dta, program aborted."
expect_screen_has "Beta version"  # nothing was cleared
expect_eq "$(screen_joined | grep '^murlo: ')" \
  "murlo: $dir/murlo.dta: the profile list is not closed; end it with a line *** or see murlo(1)" \
  "the line on standard error"
