# Ins in the main menu, every field of the user form typed, "Save & Exit":
# the new profile is listed and selected, and murlo.dta ends with its eight
# lines after the former last profile's "---".
source "$(dirname "$0")/harness.bash"

dir=$(sample_dir)
before=$(cat "$dir/murlo.dta")
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Please pick a user:"
send IC
wait_for " User Menu"
expect_eq "$(row 3)" "  First Name..........:" "first label, empty value"
for text in Ada Lovelace London Babbage; do
  send_text "$text"
  send Enter
done
wait_for "Your Age............: 00"  # a new profile's age 0, as two digits
send BSpace BSpace
send_text 36
send Enter
send_text f
send Enter
wait_for "Male/Female [M/F]...: F"
send Space  # en -> de
wait_for "Language Press......: Deutsch"
send Enter Enter
wait_for "Please pick a user:"
wait_for "Ada Lovelace"

expect_eq "$(row 8)" " ► Ada Lovelace" "new profile listed last, selected"
expect_eq "$(style_at 2 8)" "fg=15 bg=1" "marker highlighted"
expect_eq "$(style_at 15 8)" "fg=15 bg=1" "last name highlighted"
expect_eq "$(style_at 16 8)" "fg=7 bg=0" "rest of the row not highlighted"

expected="${before%\*\*\*$'\r'}---"$'\r\n'
expected+="First Name.......: Ada"$'\r\n'
expected+="Last Name........: Lovelace"$'\r\n'
expected+="Chatter..........: Babbage"$'\r\n'
expected+="City.............: London"$'\r\n'
expected+="Male/Female......: F"$'\r\n'
expected+="Age..............: 36"$'\r\n'
expected+="Language.........: de"$'\r\n'
expected+="***"$'\r'
expect_eq "$(cat "$dir/murlo.dta")" "$expected" "murlo.dta"

send Escape
expect_eq "$(exit_code)" 1 "exit code"
