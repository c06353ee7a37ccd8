#!/usr/bin/env bash
# murlo-pack as a pack author runs it: the built binary on the fixture packs,
# its exit codes, check's output byte for byte, ask piped into a transcript
# that test replays, convert there and back, and cmake --install putting the
# binary beside murlo with the man pages.
source "$(dirname "$0")/tool_support.bash"

expect_code 0 "$pack" --help
grep -q '^  murlo-pack check DIR CODE$' "$work/out" || fail "--help lacks the check line"
expect_code 0 "$pack" --version
[ "$(cat "$work/out")" = "murlo-pack 1.0b" ] || fail "--version: $(cat "$work/out")"
code=0
"$pack" check tests/data/packs/good en >/dev/full 2>"$work/err" || code=$?
[ "$code" = 1 ] && grep -q "^murlo-pack: cannot write the output" "$work/err" ||
  fail "a report lost on a full disk looked like success (exit $code): $(cat "$work/err")"
expect_code 2 "$pack"
expect_code 2 "$pack" frobnicate
expect_code 2 "$pack" check tests/data/packs/good

expect_code 1 "$pack" check tests/data/packs/broken en
cmp -s "$work/out" tests/data/packs/broken_check.txt ||
  fail "check of the broken pack: $(diff "$work/out" tests/data/packs/broken_check.txt)"
expect_code 0 "$pack" check tests/data/packs/good en
[ "$(cat "$work/out")" = "tests/data/packs/good: no findings; 197 of 200 topic rows free" ] ||
  fail "the clean pack gives findings: $(cat "$work/out")"

# ask into a transcript, test it, then break the answering block.
cp -R tests/data/packs/good "$work/pack"
options=(--seed 3 --clock "2024-05-06 10:00:00" --name Ada Byron)
printf 'hello\nmy dog is called Rex\nI like coffee\nyes\nxyz\n' |
  "$pack" ask "$work/pack" en "${options[@]}" >"$work/talk.txt"
grep -q '^  .*Rex' "$work/talk.txt" || fail "ask: $(cat "$work/talk.txt")"
expect_code 0 "$pack" test "$work/pack" en "$work/talk.txt" "${options[@]}"
[ "$(cat "$work/out")" = "5 passed, 0 failed" ] || fail "test: $(cat "$work/out")"
printf '_called #1\r\nCall me #1.\r\n---\r\n' >"$work/pack/pets.enN"
expect_code 1 "$pack" test "$work/pack" en "$work/talk.txt" "${options[@]}"
grep -q "talk.txt:4: error: .*pets.enN:1" "$work/out" || fail "test after the edit: $(cat "$work/out")"

# A line of ten million characters costs no more than a short one.
head -c 10000000 /dev/zero | tr '\0' 'a' | "$pack" ask "$work/pack" en >"$work/out" ||
  fail "ask on a long line"
[ "$(wc -c <"$work/out")" -lt 1000 ] || fail "ask on a long line printed too much"

# convert there and back gives the file again.
cp tests/data/packs/good/Resource.enN "$work/Resource.enN"
printf 'Gr\x81\xe1e\r\n' >>"$work/Resource.enN"
cp "$work/Resource.enN" "$work/original"
expect_code 0 "$pack" convert --to-utf8 "$work/Resource.enN"
grep -q "Grüße" "$work/Resource.enN" || fail "convert --to-utf8"
expect_code 0 "$pack" convert --to-cp437 "$work/Resource.enN"
cmp -s "$work/Resource.enN" "$work/original" || fail "convert round trip"

# Installed beside the program, with both man pages.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
[ -x "$work/prefix/bin/murlo-pack" ] || fail "murlo-pack not installed"
[ -f "$work/prefix/share/man/man1/murlo-pack.1" ] || fail "murlo-pack.1 not installed"
[ -f "$work/prefix/share/man/man1/murlo.1" ] || fail "murlo.1 not installed"
for page in murlo murlo-pack; do
  grep -q '^\.TH [A-Z-]* 1 "[0-9]*" "Murlo 1\.0b" ' "$work/prefix/share/man/man1/$page.1" ||
    fail "$page.1 does not carry the version: $(head -1 "$work/prefix/share/man/man1/$page.1")"
done
"$work/prefix/bin/murlo-pack" --help >/dev/null || fail "the installed binary does not run"
echo "ok"
