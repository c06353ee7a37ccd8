# The title screen: its texts, where they stand and their colours, on a
# terminal with 16 colours and on one with 8 (bold for the bright half).
source "$(dirname "$0")/harness.bash"

for term in tmux-256color screen; do
  E2E_TERM=$term start_murlo "$(prepare_dir)"
  wait_for "Beta version 1.0b..."

  expect_eq "$(row 1)" "Beta version 1.0b..." "$term: first line"
  expect_eq "$(row 10)" "$(printf '%20s%s' '' 'Murlo')" "$term: box title"
  expect_eq "$(row 11)" "" "$term: box row 11"
  [[ $(row 12) =~ ^\ {20}[^\ ] ]] || fail "$term: program name not at column 21: $(row 12)"
  [[ $(row 13) =~ ^\ {20}[^\ ] ]] || fail "$term: rights line not at column 21: $(row 13)"
  expect_eq "$(row 14)" "" "$term: box row 14"
  expect_eq "$(row 9)$(row 15)" "" "$term: rows around the box"
  expect_eq "$(cursor_at)" "1 15" "$term: cursor after the box"

  checks=(
    "1 1|fg=7 bg=0 blink"  "4 1|fg=7 bg=0 blink"  "5 1|fg=7 bg=0"
    "19 10|fg=7 bg=0"      "20 10|fg=15 bg=1"     "56 10|fg=15 bg=1"  "57 10|fg=7 bg=0"
    "20 11|fg=0 bg=7"      "56 11|fg=0 bg=7"      "30 12|fg=0 bg=7"
    "20 13|fg=8 bg=7"      "56 13|fg=8 bg=7"      "20 14|fg=8 bg=7"   "56 14|fg=8 bg=7"
    "57 14|fg=7 bg=0"      "20 15|fg=7 bg=0"
  )
  for check in "${checks[@]}"; do
    expect_eq "$(style_at ${check%|*})" "${check#*|}" "$term: colours at ${check%|*}"
  done
done
