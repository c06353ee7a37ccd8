# The log on a full disk: the program directory on a small tmpfs (mounted
# here, so this needs root). Switching the log on with no room left says that
# the log cannot be written; with a little room left, the line that does not
# fit leaves nothing of itself, is reported once and switches the log off;
# once there is room again, the log goes on with whole lines.
source "$(dirname "$0")/harness.bash"

if [[ $(id -u) != 0 ]]; then
  echo "SKIP: mounting the small tmpfs of this test needs root"
  exit 77
fi
dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
small=$dir/small
mkdir "$small"
if ! mount -t tmpfs -o size=16k tmpfs "$small" 2>"$E2E_WORK/mount.err"; then
  echo "SKIP: no tmpfs could be mounted: $(cat "$E2E_WORK/mount.err")"
  exit 77
fi
unmount() {
  stop_murlo
  umount "$small" 2>/dev/null || umount -l "$small"
}
trap 'unmount; e2e_cleanup' EXIT

# Four pages: murlo.dta, murlo.lan and two of filler; the log must fit in
# the pages that the filler leaves. The pack stays on the disk.
mv "$dir/murlo.dta" "$dir/murlo.lan" "$small/"
sed -i 's/^\(Murlo directory........: \)\r$/\1small\/\r/' "$dir/murlo.ini"
grep -q ': small/' "$dir/murlo.ini" || fail "fixture: no directory line"
head -c 4096 /dev/zero >"$small/filler.1"
head -c 4096 /dev/zero >"$small/filler.2"
report="Could not write MURLO.LOG; the log is off. Press a key..."

# No room at all.
start_chat "$dir"
send M-l
wait_for "$report"
expect_screen_has "$report"  # it waits for the key
send Space
wait_gone "$report"
send_text "the weather is fine"
send Enter
wait_for " I see."
send M-i
wait_for "Log File State...: OFF"
send Space
wait_gone "Log File State"
expect_eq "$(wc -c <"$small/MURLO.LOG")" 0 "bytes of the log"
send Escape
wait_for "Please pick a user"
send Escape
expect_eq "$(exit_code)" 1 "exit code"

# A little room: the header fits, the person's next line does not.
rm "$small/filler.2"
for _ in $(seq 1 1005); do printf 'xx\r\n'; done >"$small/MURLO.LOG"  # 4 020 bytes
earlier=$(cat "$small/MURLO.LOG")
header=$'---\r\nUser....: Ada Lovelace\r\nPimra...: Murlo\r\n.........\r'
start_chat "$dir"
log_on
send_text "the weather is fine"
send Enter
wait_for " I see."
wait_for "$report"
expect_eq "$(row 5)" "$report" "the report, below the reply"
send Space
send_text "and again"
send Enter
wait_for " and again"
wait_for " I see." 5
expect_eq "$(row 6)" " and again" "the next line, below the report"
expect_eq "$(screen | grep -cF "$report")" 1 "reports of the failure"
expect_eq "$(cat "$small/MURLO.LOG")" "$earlier"$'\n'"$header" "the log after the failed line"

# Room again: the log goes on with the next whole lines.
rm "$small/filler.1"
log_on
send_text "my dog is called Rex"
send Enter
wait_for "Rex is a lovely name."
expect_eq "$(cat "$small/MURLO.LOG")" \
  "$earlier"$'\n'"$header"$'\n'"$header"$'\n> my dog is called Rex.\r\n  Rex is a lovely name.\r' \
  "the log once there is room again"
send Escape
wait_for "Please pick a user"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
