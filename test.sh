#!/usr/bin/env bash
# Installs what Numyra needs, builds everything and runs every test.
source "$(dirname "$0")/scripts/common.sh"
numyra_install
numyra_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$NUMYRA_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300
