# SIGTERM and SIGHUP hand the terminal back and end the program as the signal
# does by default.
source "$(dirname "$0")/harness.bash"

for signal in TERM HUP; do
  start_murlo "$(prepare_dir)"
  wait_for "Beta version"
  kill -s "$signal" "$(murlo_pid)"
  expect_eq "$(exit_code)" $((128 + $(kill -l "$signal"))) "exit code after SIG$signal"
  expect_terminal_restored
done
