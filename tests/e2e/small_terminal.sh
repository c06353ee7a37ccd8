# A terminal smaller than 80 x 25 shows a notice; the program goes on once the
# terminal is large enough, and keys typed meanwhile are dropped.
source "$(dirname "$0")/harness.bash"

start_murlo "$(prepare_dir)" 60 20
wait_for "Murlo needs 80 x 25 or more (this terminal is 60 x 20)."
send Escape  # dropped: the person cannot see the screen it would act on
resize 80 24
wait_for "(this terminal is 80 x 24)."
resize 100 30
wait_for "Beta version 1.0b..."
expect_eq "$(row 10)" "$(printf '%20s%s' '' 'Murlo')" "box after growing"
expect_eq "$(style_at 20 10)" "fg=15 bg=1" "box colours after growing"
[[ ! -f $(e2e_run_file exit) ]] || fail "the Esc typed under the notice ended the program"

resize 70 25
wait_for "(this terminal is 70 x 25)."
resize 80 25
wait_for "Beta version 1.0b..."
expect_eq "$(row 1)" "Beta version 1.0b..." "redrawn after shrinking"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
