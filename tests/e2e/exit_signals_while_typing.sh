# The break key and the end signals while a reply is being typed slowly (the
# program sits in its typing delay, not in a key wait): each ends the program
# at once, the break key with exit code 255, SIGTERM and SIGHUP as the signal
# does by default, and the terminal is handed back as it was.
source "$(dirname "$0")/harness.bash"

for way in C-c TERM HUP; do
  dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
  sed -i 's/^\(Pimra Type Rate........: \)0\r$/\1500\r/' "$dir/murlo.ini"
  grep -q ': 500' "$dir/murlo.ini" || fail "fixture: no type rate line"
  start_chat "$dir"
  send_text "my dog is called Rex"
  send Enter
  waited=0  # half a second a character: until the reply on row 4 has begun
  until [[ $(row 4) == " Re"* ]]; do e2e_tick waited "the reply to begin"; done
  if [[ $way == C-c ]]; then
    send C-c
    expected=255
  else
    kill -s "$way" "$(murlo_pid)"
    expected=$((128 + $(kill -l "$way")))
  fi
  expect_eq "$(exit_code)" "$expected" "exit code after $way"
  expect_terminal_restored
  ! screen | grep -qF "lovely name" || fail "the reply was typed to its end after $way"
done
