#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder
# (default: build-fuzz beside this folder's parent, or $1), against the
# project's sources. Then run, for example:
#
#   build-fuzz/condition_file_fuzzer -max_total_time=600 fuzz/corpus/conditions
#   build-fuzz/number_file_fuzzer -max_total_time=600 fuzz/corpus/numbers
#   build-fuzz/set_list_fuzzer -max_total_time=600 fuzz/corpus/sets
#   build-fuzz/draw_file_fuzzer -max_total_time=600 fuzz/corpus/draws
#   build-fuzz/stat_items_fuzzer -max_total_time=600 fuzz/corpus/stat-items
#   build-fuzz/text_answer_fuzzer -max_total_time=600 fuzz/corpus/text-answers
#   build-fuzz/cwl_answer_fuzzer -max_total_time=600 fuzz/corpus/cwl-answers
#   build-fuzz/sporttery_answer_fuzzer -max_total_time=600 fuzz/corpus/sporttery-answers
#   build-fuzz/list_answer_fuzzer -max_total_time=600 fuzz/corpus/list-answers
#   build-fuzz/source_list_fuzzer -max_total_time=600 fuzz/corpus/source-lists
#
# Give libFuzzer a scratch folder first to keep its new inputs out of the
# committed corpus (it writes new inputs into the first folder it is given):
#
#   mkdir -p /tmp/found && build-fuzz/condition_file_fuzzer /tmp/found fuzz/corpus/conditions
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz/build.sh: clang++ is needed (apt-get install clang)" >&2
  exit 1
fi
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target condition_file_fuzzer number_file_fuzzer set_list_fuzzer draw_file_fuzzer \
  stat_items_fuzzer text_answer_fuzzer cwl_answer_fuzzer sporttery_answer_fuzzer list_answer_fuzzer \
  source_list_fuzzer
