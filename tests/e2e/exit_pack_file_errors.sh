# A language pack file that cannot be opened, whether it is missing or a
# directory stands in its place: the work window names the file, the program
# ends with exit code 1, the terminal is handed back as it was and the
# message stays readable.
source "$(dirname "$0")/harness.bash"

# The file, how it is spoiled, and the message line.
cases=(
  "Language.enl|missing|Error opening LANGUAGE.enL"
  "wait.enw|missing|Error opening WAIT.enW"
  "topic.ent|directory|Error opening TOPIC.enT"
)
for case in "${cases[@]}"; do
  IFS='|' read -r file how message <<<"$case"
  dir=$(prepare_dir "$E2E_SOURCE_DIR/tests/data/conversation/.")
  rm "$dir/en/$file"
  if [[ $how == directory ]]; then mkdir "$dir/en/$file"; fi
  start_murlo "$dir"
  wait_for "Beta version"
  send Enter
  wait_for "Please pick a user"
  send Enter
  expect_eq "$(exit_code)" 1 "exit code, $file $how"
  expect_terminal_restored
  # The last screen is written out again on the way out, so it may stand a
  # row higher than it did: the two lines are looked for one below the other.
  expect_eq "$(screen | grep -A1 -xF -- "$message" | tail -1)" \
    "Make sure its in the default directory." "message, $file $how"
done
