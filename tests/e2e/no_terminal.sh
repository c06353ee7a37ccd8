# Without a terminal on standard input and output the program says so in one
# line on standard error and ends with exit code 1.
source "$(dirname "$0")/harness.bash"

code=0
out=$("$MURLO_BINARY" </dev/null 2>"$E2E_WORK/stderr") || code=$?
expect_eq "$code" 1 "exit code"
expect_eq "$out" "" "standard output"
expect_eq "$(wc -l <"$E2E_WORK/stderr")" 1 "lines on standard error"
grep -q "needs a terminal" "$E2E_WORK/stderr" || fail "no reason given: $(cat "$E2E_WORK/stderr")"
