#!/usr/bin/env bash
# Builds, lays out the default program folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bin=build/src/app
"$bin/ravarivo-cli" --folder "$bin" init >/dev/null
cp resources/vesk.html "$bin/" 2>/dev/null || true
exec "$bin/ravarivo"
