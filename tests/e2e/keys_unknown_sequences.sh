# Keys whose sequence the terminal's entry does not name (Home and End as
# tmux sends them, under TERM=vt100 and TERM=xterm-256color) are dropped
# whole: nothing of them is typed into the line.
source "$(dirname "$0")/harness.bash"

for term in vt100 xterm-256color; do
  dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
  E2E_TERM=$term start_chat "$dir"
  send Home End Home
  send_text "hi"
  wait_for " hi"
  expect_eq "$(row 3)" " hi" "$term: the line after Home and End"
  send BSpace BSpace
  wait_gone " hi"
  expect_eq "$(row 3)" "" "$term: the line after two Backspaces"
  send Escape
  wait_for "Please pick a user"
  send Escape
  expect_eq "$(exit_code)" 1 "$term: exit code"
done
