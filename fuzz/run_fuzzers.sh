#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (make fuzz) for a while, one after
# the other, each from its own corpus folder, which the target seeds itself
# on its first run and which grows from run to run; a target with a
# NAME.dict beside this script gets it as its dictionary.
#   fuzz/run_fuzzers.sh FOLDER_OF_TARGETS [SECONDS_EACH]
# What a target finds (crash, leak, hang, single allocation over 2 GB) is
# kept in FOLDER/findings/NAME, its log in FOLDER/NAME.log; the script then
# fails. Replay a finding with the same target (or a plain build's fuzz_NAME):
#   FOLDER/fuzz_NAME FOLDER/findings/NAME/crash-...
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=${1:?folder of the fuzz targets}
seconds=${2:-30}
status=0
# The same leak suppressions as make asan: libraries that keep a few bytes
# of their own set-up (fontconfig, reached by the targets that lay out text)
# would otherwise end a run as a finding on its first input.
export LSAN_OPTIONS="suppressions=$here/../scripts/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in "$folder"/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  corpus=$folder/corpus/$name
  findings=$folder/findings/$name
  mkdir -p "$corpus" "$findings"
  dictionary=()
  [ -f "$here/$name.dict" ] && dictionary=(-dict="$here/$name.dict")
  if "$target" "$corpus" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$folder/$name.log" 2>&1; then
    echo "fuzz $name: ${seconds}s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$folder/$name.log" | grep -o '[0-9]*$') runs, nothing found"
  else
    echo "fuzz $name: FOUND A PROBLEM, see $folder/$name.log and $findings"
    status=1
  fi
done
exit $status
