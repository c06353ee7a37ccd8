# Without a terminal on standard input and output the program says so in one
# line on standard error and ends with exit code 2, as every failure to
# start does; --help and --version need no terminal at all.
source "$(dirname "$0")/harness.bash"

code=0
out=$("$MURLO_BINARY" </dev/null 2>"$E2E_WORK/stderr") || code=$?
expect_eq "$code" 2 "exit code"
expect_eq "$out" "" "standard output"
expect_eq "$(wc -l <"$E2E_WORK/stderr")" 1 "lines on standard error"
grep -q "needs a terminal" "$E2E_WORK/stderr" || fail "no reason given: $(cat "$E2E_WORK/stderr")"
[[ ! -e $XDG_DATA_HOME/murlo ]] || fail "a program that did not start made the data directory"

expect_eq "$("$MURLO_BINARY" --version </dev/null 2>&1)" "murlo 1.0b" "--version"
help=$("$MURLO_BINARY" --help </dev/null 2>&1)
grep -qF "usage: murlo [DIR]" <<<"$help" || fail "--help lacks the usage: $help"
grep -qF "$XDG_DATA_HOME/murlo/" <<<"$help" || fail "--help does not say where the data is: $help"

# Wrong command lines: one line of error, then the usage; exit code 2.
for arguments in "--colour" "-x" "one two"; do
  code=0
  # shellcheck disable=SC2086 # the words are the arguments
  "$MURLO_BINARY" $arguments </dev/null >"$E2E_WORK/out" 2>"$E2E_WORK/stderr" || code=$?
  expect_eq "$code" 2 "exit code of murlo $arguments"
  expect_eq "$(head -1 "$E2E_WORK/stderr" | cut -c 1-7)" "murlo: " "error line of murlo $arguments"
  expect_eq "$(sed -n 2p "$E2E_WORK/stderr")" "usage: murlo [DIR]" "usage after the error"
  expect_eq "$(cat "$E2E_WORK/out")" "" "standard output of murlo $arguments"
done

# Output that cannot be written (a full disk) is reported, not a silent success.
code=0
"$MURLO_BINARY" --version </dev/null >/dev/full 2>"$E2E_WORK/stderr" || code=$?
expect_eq "$code" 1 "exit code of --version on a full disk"
grep -q "^murlo: cannot write the output" "$E2E_WORK/stderr" ||
  fail "a failed write not reported: $(cat "$E2E_WORK/stderr")"
