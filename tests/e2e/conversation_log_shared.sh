# Two programs logging to one MURLO.LOG at once, their replies typed slowly
# and at the same time: the log holds whole lines only, each the one or the
# other program's, every line of both is there, and each person's line is
# followed by its own reply.
source "$(dirname "$0")/harness.bash"
source "$(dirname "$0")/two_instances.bash"
shopt -s extglob  # the patterns of the lines below

dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
sed -i 's/^\(Pimra Type Rate........: \)0\r$/\120\r/' "$dir/murlo.ini"
grep -q 'Rate........: 20' "$dir/murlo.ini" || fail "fixture: no typing delay line"
for name in one two; do
  start_instance "$name" "$dir"
  wait_for "Beta version"
  send Enter
  wait_for "Please pick a user"
  send Enter
  wait_for "Chat Menu"
  log_on
done

rounds=4
for round in $(seq "$rounds"); do
  for name in one two; do
    instance "$name"
    send_text "my dog is called $name$round"
  done
  for name in one two; do
    instance "$name"
    send Enter
  done
  for name in one two; do
    instance "$name"
    wait_for "$name$round is a lovely name."
  done
done
for name in one two; do
  instance "$name"
  send Escape
  wait_for "Please pick a user"
done

log=$(tr -d '\r' <"$dir/MURLO.LOG")
expected_lines=$((2 * (4 + 2 * rounds)))
expect_eq "$(wc -l <<<"$log")" "$expected_lines" "lines in the log"
while IFS= read -r line; do
  case $line in
    "---" | "User....: Ada Lovelace" | "Pimra...: Murlo" | ".........") ;;
    "> my dog is called "@(one|two)[1-9]".") ;;
    "  "@(one|two)[1-9]" is a lovely name.") ;;
    *) fail "a line that is no program's: \"$line\"" ;;
  esac
done <<<"$log"
for name in one two; do
  for round in $(seq "$rounds"); do
    grep -qxF "  $name$round is a lovely name." <<<"$log" || fail "the reply to $name$round is missing"
  done
done
previous=""
while IFS= read -r line; do
  if [[ $previous == "> my dog is called "* ]]; then
    name=${previous#> my dog is called }
    expect_eq "$line" "  ${name%.} is a lovely name." "the line after \"$previous\""
  fi
  previous=$line
done <<<"$log"
