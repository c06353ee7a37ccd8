# What the scenarios of murlo-pack share: the binary and the trees from the
# environment, a work directory removed at exit, the source tree as the
# current directory, and:
#   fail MESSAGE
#   expect_code CODE COMMAND...   runs COMMAND (ended after 60 seconds), keeps
#                                 its output in $work/out and $work/err, and
#                                 checks its exit code
set -euo pipefail
pack=${MURLO_PACK:?the murlo-pack binary}
source_dir=${MURLO_SOURCE_DIR:?the source tree}
build_dir=${MURLO_BUILD_DIR:?the build tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source_dir"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_code() {
  local want=$1
  shift
  local got=0
  timeout 60 "$@" >"$work/out" 2>"$work/err" || got=$?
  [ "$got" = "$want" ] || fail "$* exited with $got, not $want: $(head -c 2000 "$work/err")"
}
