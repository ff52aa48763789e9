#!/usr/bin/env bash
# Builds, lays out the default program folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "scripts/run.sh: no display to show the program on; run it on a desktop, or under a virtual one: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
bash scripts/setup.sh
bin=build/src/app
"$bin/ravarivo-cli" --folder "$bin" init >/dev/null
cp resources/vesk.html "$bin/" 2>/dev/null || true
exec "$bin/ravarivo"
