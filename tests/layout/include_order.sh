#!/usr/bin/env bash
# The folders of src/ are layers; a file may include its own folder and the
# ones below it, never one above. Prints each include that points up, as
# file:line, and fails when there is one.
set -euo pipefail
cd "${MURLO_SOURCE_DIR:-$(dirname "$0")/../..}"

layers=(platform chat_state.h screen records language conversation menus program)
rank() {
  local i
  for i in "${!layers[@]}"; do
    if [[ ${layers[$i]} == "$1" ]]; then echo "$i"; return; fi
  done
  echo -1
}

upward=0
while IFS=: read -r file line text; do
  own=${file#src/}
  own=${own%%/*}
  target=${text#*\"}
  target=${target%%\"*}
  target=${target%%/*}
  own_rank=$(rank "$own")
  target_rank=$(rank "$target")
  if ((target_rank < 0)); then
    echo "$file:$line: includes \"${text#*\"} from no layer of src/"
    upward=1
  elif ((target_rank > own_rank)); then
    echo "$file:$line: $own includes $target, a layer above it"
    upward=1
  fi
done < <(git grep -n '^#include "' -- 'src/*')

if ((upward)); then exit 1; fi
echo "every include in src/ points down"
