# An installed copy in a fresh prefix runs on the first try from anywhere:
# cmake --install puts the program, murlo-pack, the man pages and the sample
# data in place; started from / it makes the data directory from the
# installed sample data and holds a conversation.
source "$(dirname "$0")/harness.bash"

prefix=$E2E_WORK/prefix
cmake --install "$(dirname "$MURLO_BINARY")" --prefix "$prefix" >/dev/null
for file in bin/murlo bin/murlo-pack share/man/man1/murlo.1 share/murlo/murlo.ini \
  share/murlo/en/topic.ent; do
  [[ -e $prefix/$file ]] || fail "not installed: $file"
done
expect_eq "$("$prefix/bin/murlo" --version </dev/null)" "murlo 1.0b" "--version"

MURLO_BINARY=$prefix/bin/murlo
start_murlo /
wait_for "Beta version"
send Enter
wait_for "Anna Walker"
send Enter
wait_for "Chat Menu"
send_text "hello"
send Enter
waited=0
until [[ -n $(row 4) ]]; do e2e_tick waited "a reply on row 4"; done
send Escape
wait_for "Please pick a user"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_screen_has "(made from $prefix/share/murlo/)"
[[ -f $XDG_DATA_HOME/murlo/murlo.dta ]] || fail "no data directory"
