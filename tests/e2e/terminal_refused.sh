# A terminal that cannot place the cursor (TERM=dumb) is refused with one
# clear line, as a type terminfo does not know is; both exit with 2 and
# leave the terminal as it was.
source "$(dirname "$0")/harness.bash"

cases=(
  "dumb|murlo: this terminal cannot place the cursor (TERM=dumb); Murlo needs a full-screen terminal."
  "no-such-terminal|murlo: cannot use this terminal (TERM=no-such-terminal)."
)
for case in "${cases[@]}"; do
  IFS='|' read -r type message <<<"$case"
  E2E_ENV=("TERM=$type")
  start_murlo "$(sample_dir)"
  expect_eq "$(exit_code)" 2 "exit code, TERM=$type"
  expect_terminal_restored
  expect_shell_screen "$message"
done
