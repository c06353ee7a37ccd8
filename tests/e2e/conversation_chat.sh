# A whole conversation with the small pack of tests/data/conversation: pick
# the profile, switch the log on, get a topic reply with a captured word, a
# follow-up to a reply's bar code, a fallback, an idle remark after a minute
# of silence, then Esc back to the main menu and the log as written.
source "$(dirname "$0")/harness.bash"

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
start_chat "$dir"
log_on

# Each line and its reply, and the reply's row: they alternate from row 3.
talk() {
  local line=$1 reply=$2 reply_row=$3
  send_text "$line"
  send Enter
  wait_for " $reply"
  expect_eq "$(row $((reply_row - 1)))" " $line" "the person's line"
  expect_eq "$(row "$reply_row")" " $reply" "the reply"
  expect_eq "$(style_at 2 $((reply_row - 1)))" "fg=7 bg=0" "colours of the person's line"
  expect_eq "$(style_at 2 "$reply_row")" "fg=14 bg=0" "colours of the reply"
}
talk "my dog is called Rex" "Rex is a lovely name." 4
talk "I like coffee" "Do you like it black?" 6
talk "yes" "So do I, Ada." 8
talk "the weather is fine" "I see." 10

# An unfinished line, then a minute of silence (respondDelay 1).
send_text "hm"
wait_for " hm"
silence_began=$SECONDS
wait_for "Are you still there, Ada?" 75
silence=$((SECONDS - silence_began))
((silence >= 50)) || fail "the idle remark came after ${silence}s, not after a minute"
expect_eq "$(row 12)" "" "the empty line below the unfinished line"
expect_eq "$(row 13)" " Are you still there, Ada?" "the idle remark"
expect_eq "$(row 14)" " hm" "the unfinished line shown again"

# Esc leaves the conversation without answering the unfinished line.
send Escape
wait_for "Please pick a user"

printf '%s\r\n' "---" "User....: Ada Lovelace" "Pimra...: Murlo" "........." \
  "> my dog is called Rex." "  Rex is a lovely name." \
  "> I like coffee." "  Do you like it black?" \
  "> yes." "  So do I, Ada." \
  "> the weather is fine." "  I see." \
  "> hm" "  Are you still there, Ada?" >"$E2E_WORK/expected.log"
cmp -s "$E2E_WORK/expected.log" "$dir/MURLO.LOG" ||
  fail "MURLO.LOG differs: $(cat -A "$dir/MURLO.LOG")"

send Escape
expect_eq "$(exit_code)" 1 "exit code after Esc in the main menu"
expect_terminal_restored
