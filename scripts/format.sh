#!/usr/bin/env bash
# Lays out every .cpp and .h under src, app, tests, bench and fuzz (or only
# the C++ files among those named: Markdown and scripts stay as they are)
# in place as .clang-format says; scripts/check_format.sh checks the same
# files the same way.
source "$(dirname "$0")/common.sh"
numyra_install_packages clang-format

mapfile -t files < <(numyra_layout_files "$@")
if [ ${#files[@]} -eq 0 ]; then
  echo "No C++ file to lay out."
  exit 0
fi
clang-format --style="file:$NUMYRA_ROOT/.clang-format" -i "${files[@]}"
echo "Formatted ${#files[@]} files with $(clang-format --version)"
