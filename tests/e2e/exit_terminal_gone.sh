# A program that outlives its terminal: started with setsid (so no hang-up
# signal reaches it), then the terminal emulator is killed. The program sees
# the terminal gone and ends, as SIGHUP would end it, instead of polling a
# dead terminal at full speed for ever.
source "$(dirname "$0")/harness.bash"

# The program behind setsid, in a session of its own (setsid execs it in the
# same process, so the harness's process id stays the program's).
launcher=$E2E_WORK/setsid-murlo
printf '#!/bin/sh\nexec setsid %q "$@"\n' "$MURLO_BINARY" >"$launcher"
chmod +x "$launcher"
MURLO_BINARY=$launcher

# Ended: no such process, or one that only waits to be reaped.
ended() { [[ ! -e /proc/$1 ]] || [[ $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) == Z ]]; }

for where in title menu; do
  start_murlo "$(sample_dir)"
  wait_for "Beta version"
  if [[ $where == menu ]]; then
    send Enter
    wait_for "Please pick a user"
  fi
  pid=$(murlo_pid)
  trap 'kill -KILL "$pid" 2>/dev/null || true; e2e_cleanup' EXIT  # no spinning orphan left behind
  # The session id is field 6 of /proc/PID/stat (the name in field 2 holds no blank).
  [[ $(awk '{ print $6 }' "/proc/$pid/stat") == "$pid" ]] ||
    fail "the program does not lead a session of its own"
  stop_murlo  # the terminal goes away
  waited=0
  until ended "$pid"; do e2e_tick waited "the orphaned program ($where) to end" 5; done
done
