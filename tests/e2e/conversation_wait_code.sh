# A reply's wait code takes one key press: Down (0 and the scan code "P")
# goes on with the reply and leaves nothing in the next line.
source "$(dirname "$0")/harness.bash"

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
printf '%s\r\n' "wait for me" "One moment~~W, there." "---" >>"$dir/en/Resource.enN"
start_chat "$dir"
send_text "wait for me"
send Enter
wait_for " One moment"
send Down
wait_for " One moment, there."
send_text "x"
wait_for " x"
expect_eq "$(row 5)" " x" "the next line"
send Escape
wait_for "Please pick a user"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
