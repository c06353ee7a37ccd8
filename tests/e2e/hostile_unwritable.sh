# Files that cannot be written. The program directory stops being a directory
# (its parent path is now a file: file modes would not stop root), then a
# file-size limit is put on the running program, as a full disk would stop
# it. Each save says so on one line and waits for a key; what was changed in
# memory stays, the old files stay whole, and the program goes on.
source "$(dirname "$0")/harness.bash"

# The wait in the cell at COL ROW until it shows the colours EXPECTED.
wait_style() {
  local waited=0
  until [[ $(style_at "$1" "$2") == "$3" ]]; do e2e_tick waited "\"$3\" at $1,$2"; done
}

dir=$(sample_dir)
mkdir "$dir/data"
mv "$dir/murlo.dta" "$dir/murlo.lan" "$dir/data/"
sed -i 's/^\(Murlo directory........: \)\r$/\1data\/\r/' "$dir/murlo.ini"
grep -q ': data/' "$dir/murlo.ini" || fail "fixture: no directory line"
settings=$(cat "$dir/murlo.ini")
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Sam Rivers"

# Deleting a profile while data/ is a plain file.
mv "$dir/data" "$dir/data.kept"
printf 'x' >"$dir/data"
send DC
wait_for "Could not save MURLO.DTA. Press a key..."
sleep 0.3
expect_screen_has "Could not save MURLO.DTA. Press a key..."  # it waits for the key
send Space
wait_gone "Could not save"
wait_gone "Anna Walker"
expect_screen_has "Jonas Becker"
expect_screen_has "Sam Rivers"
expect_eq "$(grep -c 'First Name' "$dir/data.kept/murlo.dta")" 3 "profiles in the old file"

# The directory back: the next save writes what memory held all along.
rm "$dir/data"
mv "$dir/data.kept" "$dir/data"
send DC
wait_gone "Jonas Becker"
expect_eq "$(grep 'First Name' "$dir/data/murlo.dta")" "First Name.......: Sam"$'\r' \
  "the file after both deletions"

# A new colour for the title bar saved under a file-size limit of 0.
prlimit --pid "$(murlo_pid)" --fsize=0:unlimited
send M-s
wait_for " Setup Menu"
send Enter  # the Top Menu pair
wait_for "[X]"
send Right  # on green
send Enter
for _ in 1 2 3 4 5 6 7 8 9; do send Down; done
send Enter  # Save & Exit
wait_for "Could not save MURLO.INI. Press a key..."
send Space
wait_for "Please pick a user:"
wait_style 1 1 "fg=15 bg=2"  # the new colours are still in force
expect_eq "$(cat "$dir/murlo.ini")" "$settings" "murlo.ini after the failed save"
[[ -z $(find "$dir" -name '*.ini.*' -o -name '*.dta.*') ]] || fail "temporary files left behind"

send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
