# The setup menu: a new background for the title bar chosen on the grid,
# then "Save & Exit". murlo.ini is rewritten with only that value changed and
# the main menu comes back in the new colours.
source "$(dirname "$0")/harness.bash"

# Until the cell at COL ROW shows the colours EXPECTED (as style_at gives them).
wait_style() {
  local waited=0
  until [[ $(style_at "$1" "$2") == "$3" ]]; do e2e_tick waited "\"$3\" at $1,$2"; done
}

dir=$(sample_dir)
before=$(cat "$dir/murlo.ini")
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Please pick a user:"
send M-s
wait_for " Setup Menu"
wait_style 51 20 "fg=1 bg=3"  # the sample text, blue on cyan
send Enter  # the Top Menu pair, white on blue
wait_for "[X]"
send Right  # on green
wait_style 56 18 "fg=15 bg=2"  # the mark on the new cell, column 50 + 3 * 2
wait_style 51 20 "fg=15 bg=2"  # the sample text in the new pair
expect_eq "$(style_at 53 18)" "fg=15 bg=1" "old cell in its own colours"
expect_eq "$(screen | sed -n 18p | cut -c 50-58)" " x  x [X]" "old cell restored as \" x \""
send Enter
for _ in 1 2 3 4 5 6 7 8 9; do send Down; done
send Enter
wait_for " Main Menu"
wait_for "Please pick a user:"

wait_style 1 1 "fg=15 bg=2"  # the title bar in the new colours
expected=$(sed 's/^\(Top menu...............: \)1\r$/\1'2$'\r/' <<<"$before")
[[ $expected != "$before" ]] || fail "fixture: no Top menu background line"
expect_eq "$(cat "$dir/murlo.ini")" "$expected" "murlo.ini"

send Escape
expect_eq "$(exit_code)" 1 "exit code"
