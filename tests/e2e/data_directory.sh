# Where the program runs. From a directory without murlo.ini it makes the
# data directory from the sample data the first time (and says where it is
# after it ends), uses it from then on, and saves there; XDG_DATA_HOME
# unset, it is under HOME; `murlo DIR` runs in DIR from anywhere; a DIR that
# is not there is refused with exit code 2 before the terminal is touched.
source "$(dirname "$0")/harness.bash"

elsewhere=$(prepare_dir)
data=$XDG_DATA_HOME/murlo/

E2E_SHELL_TEXT='$ murlo'
start_murlo "$elsewhere"
wait_for "Beta version"
send Enter
wait_for "Anna Walker"
send Escape
expect_eq "$(exit_code)" 1 "exit code of the first run"
expect_shell_screen \
  "murlo: your profiles, settings and log are in $data (made from $E2E_SOURCE_DIR/sample/); see murlo(1)"
diff -r "$E2E_SOURCE_DIR/sample" "$data" >/dev/null || fail "the data directory is not the sample"
[[ ! -e $elsewhere/murlo.ini ]] || fail "the sample was copied to the current directory"

# The second run uses it, saves into it, and ends without a word.
start_murlo "$elsewhere"
wait_for "Beta version"
send Enter
wait_for "Anna Walker"
send DC
wait_gone "Anna Walker"
send Escape
expect_eq "$(exit_code)" 1 "exit code of the second run"
expect_shell_screen
! grep -q "Anna" "$data/murlo.dta" || fail "the deletion was not saved in the data directory"

# Without XDG_DATA_HOME the data directory is under HOME.
E2E_ENV=(-u XDG_DATA_HOME)
start_murlo "$elsewhere"
wait_for "Beta version"
send Escape
expect_eq "$(exit_code)" 1 "exit code without XDG_DATA_HOME"
[[ -f $HOME/.local/share/murlo/murlo.dta ]] || fail "no data directory under HOME"
expect_eq "$(stat -c %a "$HOME/.local/share/murlo")" 700 "mode of the data directory"
E2E_ENV=()

# murlo DIR, from another directory.
dir=$(sample_dir)
sed -i 's/^\(First Name.......: \)Anna\r$/\1Zoe\r/' "$dir/murlo.dta"
E2E_ARGS=("$dir")
start_murlo "$elsewhere"
wait_for "Beta version"
send Enter
wait_for "Zoe Walker"
send Escape
expect_eq "$(exit_code)" 1 "exit code of murlo DIR"

code=0
"$MURLO_BINARY" "$E2E_WORK/nowhere" </dev/null >/dev/null 2>"$E2E_WORK/stderr" || code=$?
expect_eq "$code" 2 "exit code for a DIR that is not there"
expect_eq "$(cat "$E2E_WORK/stderr")" "murlo: $E2E_WORK/nowhere: no such directory" "its message"
