# Programs side by side for the scenarios that run two at once, each in a
# tmux server of its own. Source it after harness.bash, then:
#   start_instance NAME DIR   starts a program named NAME in DIR
#   instance NAME             makes NAME the program that the harness's
#                             commands (send, screen, wait_for, exit_code,
#                             murlo_pid ...) act on
# Every instance's server is ended at exit.

E2E_FIRST_SOCKET=$E2E_SOCKET
E2E_LAST_RUN=0
declare -A E2E_INSTANCE_RUN=()

e2e_instances_cleanup() {
  local name
  for name in "${!E2E_INSTANCE_RUN[@]}"; do
    tmux -L "$E2E_FIRST_SOCKET-$name" kill-server >/dev/null 2>&1 || true
  done
  e2e_cleanup
}
trap e2e_instances_cleanup EXIT

instance() {
  E2E_SOCKET=$E2E_FIRST_SOCKET-$1
  E2E_RUNS=${E2E_INSTANCE_RUN[$1]}
}

start_instance() {
  E2E_SOCKET=$E2E_FIRST_SOCKET-$1
  E2E_RUNS=$E2E_LAST_RUN
  start_murlo "$2"
  E2E_LAST_RUN=$E2E_RUNS
  E2E_INSTANCE_RUN[$1]=$E2E_RUNS
}
