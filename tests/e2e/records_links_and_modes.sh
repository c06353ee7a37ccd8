# Saves over linked and read-only data files. murlo.dta and murlo.ini as
# symbolic links into a shared folder: a deletion and the setup menu's save
# change the files they lead to, and the links stay links. A murlo.dta that
# the person may not write: the deletion says it could not save, and the file
# stays as it was (the program runs as an ordinary user, for root may write
# any file).
source "$(dirname "$0")/harness.bash"

dir=$(sample_dir)
mkdir "$dir/shared"
for file in murlo.dta murlo.ini; do
  mv "$dir/$file" "$dir/shared/$file"
  ln -s "shared/$file" "$dir/$file"
done
settings=$(cat "$dir/shared/murlo.ini")
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Jonas Becker"
send Down DC
wait_gone "Jonas Becker"
expect_eq "$(grep -c 'First Name' "$dir/shared/murlo.dta")" 2 "profiles in the linked file"
send M-s
wait_for " Setup Menu"
for _ in 1 2 3 4 5 6 7 8 9; do send Down; done
send Enter  # Save & Exit: the same values, written afresh
wait_for "Please pick a user:"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
for file in murlo.dta murlo.ini; do
  [[ -L $dir/$file ]] || fail "$file is no longer a link"
done
expect_eq "$(cat "$dir/shared/murlo.ini")" "$settings" "the linked murlo.ini, saved"
[[ -z $(find "$dir" -name '*.ini.*' -o -name '*.dta.*') ]] || fail "temporary files left behind"

dir=$(sample_dir)
chmod a-w "$dir/murlo.dta"
users=$(cat "$dir/murlo.dta")
if [[ $(id -u) == 0 ]]; then
  chmod 755 "$E2E_WORK"
  chmod 777 "$dir"
  launcher=$E2E_WORK/unprivileged-murlo
  printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups %q "$@"\n' \
    "$MURLO_BINARY" >"$launcher"
  chmod 755 "$launcher"
  MURLO_BINARY=$launcher
fi
start_murlo "$dir"
wait_for "Beta version"
send Enter
wait_for "Jonas Becker"
send Down DC
wait_for "Could not save MURLO.DTA. Press a key..."
send Space
wait_gone "Could not save"
expect_eq "$(cat "$dir/murlo.dta")" "$users" "the read-only murlo.dta"
send Escape
expect_eq "$(exit_code)" 1 "exit code"
