# Del on the second of three profiles: the list closes up with the selection
# on the profile above, and murlo.dta is rewritten at once without it; Esc
# then leaves with the shell's screen as it was.
source "$(dirname "$0")/harness.bash"

dir=$(sample_dir)
E2E_SHELL_TEXT='$ murlo'
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Jonas Becker"
send Down DC
wait_gone "Jonas Becker"

expect_eq "$(row 5)" " ► Anna Walker" "selection on the profile above"
expect_eq "$(row 6)" "   Sam Rivers" "third profile moved up"
expect_eq "$(row 7)" "" "list one row shorter"
expect_eq "$(style_at 2 5)" "fg=15 bg=1" "marker highlighted"

expected="First Name.......: Anna"$'\r\n'
expected+="Last Name........: Walker"$'\r\n'
expected+="Chatter..........: Murlo"$'\r\n'
expected+="City.............: Bristol"$'\r\n'
expected+="Male/Female......: F"$'\r\n'
expected+="Age..............: 34"$'\r\n'
expected+="Language.........: en"$'\r\n'
expected+="---"$'\r\n'
expected+="First Name.......: Sam"$'\r\n'
expected+="Last Name........: Rivers"$'\r\n'
expected+="Chatter..........: Murlo"$'\r\n'
expected+="City.............: Leeds"$'\r\n'
expected+="Male/Female......: M"$'\r\n'
expected+="Age..............: 27"$'\r\n'
expected+="Language.........: en"$'\r\n'
expected+="***"$'\r'
expect_eq "$(cat "$dir/murlo.dta")" "$expected" "murlo.dta"

send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_shell_screen  # Esc in the main menu gives the shell's screen back as it was
