# A language pack file that cannot be opened, whether it is missing or a
# directory stands in its place: the work window names the file, the program
# ends with exit code 1, the terminal is handed back as it was, the
# message stays readable and one more line names the file's full path.
source "$(dirname "$0")/harness.bash"

# The file, how it is spoiled, the message line and the reason on standard error.
cases=(
  "Language.enl|missing|Error opening LANGUAGE.enL|no such file"
  "wait.enw|missing|Error opening WAIT.enW|no such file"
  "topic.ent|directory|Error opening TOPIC.enT|not a regular file"
)
for case in "${cases[@]}"; do
  IFS='|' read -r file how message reason <<<"$case"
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
  # The screen down to the message stays where it stood, then the line
  # that names the file in full.
  expect_shell_screen " Chat Menu" "" "$message" "Make sure its in the default directory." "" \
    "murlo: $dir/en/$file: $reason; check murlo.lan or see murlo(1)"
done
