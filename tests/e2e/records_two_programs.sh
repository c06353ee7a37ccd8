# Two programs on one program directory, in two terminals, saving in turn
# from the tables they loaded: each save applies its own change to what the
# file holds by then, so that every profile of both is found afterwards and
# both settings changes are in murlo.ini. An edit of a profile that the other
# program deleted meanwhile saves nothing: it says so in one line and the
# list shows the file as it is.
source "$(dirname "$0")/harness.bash"
source "$(dirname "$0")/two_instances.bash"

dir=$(sample_dir)
for name in one two; do
  start_instance "$name" "$dir"
  wait_for "Beta version"
  send Enter
  wait_for "Sam Rivers"
done
first_names() { grep 'First Name' "$dir/murlo.dta" | cut -c20- | tr -d '\r' | paste -sd ' '; }

# One adds Olga.
instance one
send IC
wait_for " User Menu"
send_text Olga
for _ in 1 2 3 4 5 6 7 8; do send Enter; done
wait_for "Olga"
wait_for "Please pick a user:"
expect_eq "$(first_names)" "Anna Jonas Sam Olga" "profiles after one added Olga"

# Two, which has not seen Olga, deletes Jonas: Olga stays, and two shows her.
instance two
send Down DC
wait_gone "Jonas Becker"
wait_for "Olga"
expect_eq "$(first_names)" "Anna Sam Olga" "profiles after two deleted Jonas"

# One, which still lists Jonas, renames Sam: Jonas stays deleted.
instance one
send Up  # from Olga to Sam
send M-e
wait_for " User Menu"
send BSpace BSpace BSpace
send_text Samuel
for _ in 1 2 3 4 5 6 7 8; do send Enter; done
wait_for "Samuel Rivers"
wait_gone "Jonas Becker"
expect_eq "$(first_names)" "Anna Samuel Olga" "profiles after one renamed Sam"

# Two edits Anna while one deletes her: two's edit cannot be saved.
instance two
send Up  # to Anna
send M-e
wait_for " User Menu"
send_text x
instance one
send Up Up DC
wait_gone "Anna Walker"
expect_eq "$(first_names)" "Samuel Olga" "profiles after one deleted Anna"
instance two
for _ in 1 2 3 4 5 6 7 8; do send Enter; done
message="murlo.dta was changed meanwhile; your change was not saved. Press a key..."
wait_for "$message"
send Space
wait_for "Samuel Rivers"
wait_gone "Annax"
expect_screen_has "Olga"
expect_eq "$(first_names)" "Samuel Olga" "profiles after two's edit was refused"

# One gives the title bar a green background, two a slower typing speed.
instance one
send M-s
wait_for " Setup Menu"
send Enter Right Enter  # the Top Menu pair: blue to green
for _ in 1 2 3 4 5 6 7 8 9; do send Down; done
send Enter
wait_for "Please pick a user:"
instance two
send M-s
wait_for " Setup Menu"
for _ in 1 2 3 4 5 6 7; do send Down; done
send Right Right  # the typing speed: 30 to 50
for _ in 1 2; do send Down; done
send Enter
wait_for "Please pick a user:"
expect_eq "$(grep -a 'Type Rate' "$dir/murlo.ini" | tr -d '\r')" "Pimra Type Rate........: 50" \
  "two's typing speed"
expect_eq "$(grep -a 'Top menu' "$dir/murlo.ini" | tail -1 | tr -d '\r')" \
  "Top menu...............: 2" "one's title bar background"

for name in one two; do
  instance "$name"
  send Escape
  expect_eq "$(exit_code)" 1 "exit code of $name"
done
