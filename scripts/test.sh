#!/usr/bin/env bash
# Builds and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# The store tests run on SQLite and on a PostgreSQL server of their own.
bash scripts/with-test-server.sh ctest --test-dir build --output-on-failure --parallel "$(nproc)"
