#!/usr/bin/env bash
# Checks, without changing anything, that the C++ files are laid out as
# .clang-format says: every .cpp and .h under src, app, tests, bench and
# fuzz, or only the C++ files among those named (Markdown and scripts are
# never handed to clang-format). Lists each file that differs (with its
# first difference) and fails when there is one. clang-format 14 from
# Debian 12 is the reference; other versions break some lines differently.
source "$(dirname "$0")/common.sh"
numyra_install_packages clang-format

mapfile -t files < <(numyra_layout_files "$@")
echo "Checking the layout of ${#files[@]} files with $(clang-format --version)"
unformatted=0
for f in "${files[@]}"; do
  if ! clang-format --style="file:$NUMYRA_ROOT/.clang-format" --dry-run --Werror --ferror-limit=1 "$f"; then
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -gt 0 ]; then
  echo "$unformatted of ${#files[@]} files are not laid out as .clang-format says: run scripts/format.sh" >&2
  exit 1
fi
echo "All ${#files[@]} files are laid out as .clang-format says."
