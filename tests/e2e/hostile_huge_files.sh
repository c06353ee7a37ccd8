# Files far larger than a pack ever is: a sparse general reply file of 40 GB
# without a line end. A file over 64 MiB is one that cannot be opened (a
# reply file that cannot be opened is passed over), so the line is answered
# at once from the fallback file, and Ctrl-C still ends the program at once.
# A murlo.dta of that size cannot be opened either: the program says so.
source "$(dirname "$0")/harness.bash"

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
rm "$dir/en/Resource.enN"
truncate -s 40G "$dir/en/Resource.enN"
start_chat "$dir"
pid=$(murlo_pid)
trap 'kill -KILL "$pid" 2>/dev/null || true; e2e_cleanup' EXIT  # not left reading
send_text "the weather is fine"
send Enter
wait_for " I see." 5
send_text "and again"
send Enter
send C-c
expect_eq "$(exit_code)" 255 "exit code after Ctrl-C"
expect_terminal_restored

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
truncate -s 100M "$dir/murlo.dta"
start_murlo "$dir"
wait_for "Beta version"
send Enter
expect_eq "$(exit_code)" 1 "exit code with a murlo.dta of 100 MB"
expect_screen_has "Error opening MURLO.DTA"
