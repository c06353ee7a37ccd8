# A reply's quit code: the reply is typed up to the code, the program ends
# with exit code 1 and hands the terminal back as it was, the shell's screen
# comes back as it was; the log written so far is complete on disk, in whole
# lines.
source "$(dirname "$0")/harness.bash"

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
printf '%s\r\n' "bye" "Bye for now, ~F.~~Q" "---" >>"$dir/en/Resource.enN"
E2E_SHELL_TEXT='$ murlo'
start_chat "$dir"
log_on

send_text "bye"
send Enter
expect_eq "$(exit_code)" 1 "exit code after the quit code"
expect_terminal_restored
expect_shell_screen

# The program ended before the loop could close the reply's log line: the
# quit code closes it.
printf '%s\r\n' "---" "User....: Ada Lovelace" "Pimra...: Murlo" "........." "> bye." \
  "  Bye for now, Ada." >"$E2E_WORK/expected.log"
cmp -s "$E2E_WORK/expected.log" "$dir/MURLO.LOG" ||
  fail "MURLO.LOG differs: $(cat -A "$dir/MURLO.LOG")"
