#!/usr/bin/env bash
# murlo-pack on inputs no author means to give it: a FIFO in a file's place
# (refused at once by test and convert, never waited on), a 60 MB transcript
# (read as a stream: the process stays small, and its finding quotes one
# shortened line), and control characters U+0080-U+009F in a file name and a
# transcript (shown as <U+0085>, never passed to the terminal as they are).
source "$(dirname "$0")/tool_support.bash"

good=tests/data/packs/good

mkfifo "$work/fifo.txt"
expect_code 1 "$pack" test "$good" en "$work/fifo.txt"
grep -q "fifo.txt:1: error: cannot be read" "$work/out" || fail "test on a FIFO: $(cat "$work/out")"
expect_code 1 "$pack" convert --to-utf8 "$work/fifo.txt"
grep -q "fifo.txt:1: error: cannot be read" "$work/err" || fail "convert on a FIFO: $(cat "$work/err")"

# One line of 60 MB: the reading keeps far less than the line (the process
# stays within 100 MB of address space), and so does the message about it.
# A sanitizer's build reserves more than that from the start: it runs unbounded.
head -c 60000000 /dev/zero | tr '\0' 'x' >"$work/long.txt"
bound=100000
(ulimit -v "$bound" && exec "$pack" --version) >/dev/null 2>&1 || bound=unlimited
got=0
(ulimit -v "$bound" && exec "$pack" test "$good" en "$work/long.txt") >"$work/out" 2>"$work/err" ||
  got=$?
[ "$got" = 1 ] || fail "test on a 60 MB line exited with $got: $(head -c 300 "$work/err")"
expected="$work/long.txt:1: error: not a transcript line: \"$(printf 'x%.0s' {1..60})...\""
[ "$(head -1 "$work/out")" = "$expected" ] || fail "the finding: $(head -c 300 "$work/out")"
[ "$(tail -1 "$work/out")" = "0 passed, 1 failed" ] || fail "the count: $(tail -c 300 "$work/out")"

# U+0085 (NEL) in a file name and in a transcript line.
nel=$'\xc2\x85'
expect_code 1 "$pack" test "$good" en "$work/a${nel}b.txt"
grep -q "a<U+0085>b.txt:1: error: cannot be read" "$work/out" || fail "the name: $(cat -A "$work/out")"
printf '> \xc3\xbcber\n%s\n' "stray${nel}line" >"$work/utf8.txt"
expect_code 1 "$pack" test "$good" en "$work/utf8.txt"
grep -q 'not a transcript line: "stray<U+0085>line"' "$work/out" ||
  fail "the transcript line: $(cat -A "$work/out")"
if grep -q "$nel" "$work/out"; then fail "U+0085 reached the output as it is"; fi
