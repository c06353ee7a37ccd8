# A locale in ISO-8859-1, behind a terminal that speaks it: the screen is
# written in that set (the title, the umlauts) and the keys are read in it
# (a typed ä is saved as the PC character set's ä); the selection's marker,
# which the set lacks, is drawn with the terminal's line-drawing set.
source "$(dirname "$0")/harness.bash"

locales=$E2E_WORK/locale
mkdir -p "$locales"
# localedef warns about the characters Latin-1 lacks (the euro) and writes the locale all the same.
localedef -c -i de_DE -f ISO-8859-1 "$locales/de_DE.ISO-8859-1" >/dev/null 2>&1 || true
[[ -d $locales/de_DE.ISO-8859-1 ]] || fail "localedef could not make de_DE.ISO-8859-1 (package locales)"

E2E_ENV=(LOCPATH="$locales" LC_ALL=de_DE.ISO-8859-1)
E2E_ARGS=("$MURLO_BINARY")
MURLO_BINARY=${E2E_LATIN1_TERMINAL:?the Latin-1 terminal}
dir=$(sample_dir)
start_murlo "$dir"
wait_for "Beta version 1.0b..."
send Enter
wait_for "Anna Walker"
send IC
wait_for " User Menu"
send_text "Jörg"
send Enter
send_text "Bär"
send Enter Enter Enter Enter Enter Enter Enter
wait_for "Jörg Bär"
expect_eq "$(row 8)" " + Jörg Bär" "the new profile, selected"
line=$(tmux_ capture-pane -p -e -t "$E2E_SESSION" -S 7 -E 7)
[[ $line == *$'\x0e+\x0f'* ]] || fail "the marker is not in the line-drawing set: $(cat -v <<<"$line")"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
expect_terminal_restored
grep -q $'^First Name.......: J\x94rg\r$' "$dir/murlo.dta" || fail "murlo.dta: $(cat -v "$dir/murlo.dta")"
grep -q $'^Last Name........: B\x84r\r$' "$dir/murlo.dta" || fail "murlo.dta: $(cat -v "$dir/murlo.dta")"
