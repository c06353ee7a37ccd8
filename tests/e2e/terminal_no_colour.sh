# NO_COLOR set and not empty: no colour at all, only attributes, as on a
# monochrome terminal: reverse for the bars, the selection and the form's
# fields, bold for the chatter and the bright colours. Set but empty, it
# changes nothing.
source "$(dirname "$0")/harness.bash"

# Every SGR parameter that sets a colour (39 and 49 only reset one).
colour_codes() {
  screen_colours | grep -o $'\e\\[[0-9;]*m' | tr -d $'\e[m' | tr ';' '\n' |
    grep -xE '3[0-8]|4[0-8]|9[0-7]|10[0-7]' | sort -u | tr '\n' ' ' || true
}

E2E_ENV=(NO_COLOR=1)
start_murlo "$(sample_dir)"
wait_for "Beta version"
expect_eq "$(colour_codes)" "" "colour codes on the title screen"
send Enter
wait_for "Anna Walker"
expect_eq "$(colour_codes)" "" "colour codes in the main menu"
checks=(
  "2 1|bold reverse"  # the title bar, white on blue
  "4 3|bold"          # the prompt in the chatter's yellow
  "2 5|bold reverse"  # the selected profile
  "4 6|plain"         # another profile
)
for check in "${checks[@]}"; do
  expect_eq "$(attributes_at ${check%|*})" "${check#*|}" "main menu at ${check%|*}"
done
send M-e
wait_for " User Menu"
expect_eq "$(colour_codes)" "" "colour codes in the user form"
expect_eq "$(attributes_at 25 3)" "bold reverse" "the field being edited"
expect_eq "$(attributes_at 25 4)" "reverse" "another field"
send Escape
wait_for "Please pick a user"
send Escape
expect_eq "$(exit_code)" 1 "exit code"

E2E_ENV=(NO_COLOR=)
start_murlo "$(sample_dir)"
wait_for "Beta version"
send Enter
wait_for "Anna Walker"
expect_eq "$(style_at 2 5)" "fg=15 bg=1" "the selection with NO_COLOR empty"
