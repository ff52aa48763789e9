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
# The companies live in the clerk's own data folder, the one an installed
# copy uses too: rebuilding or removing build/ never touches them.
folder=${RAVARIVO_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/ravarivo}
"$bin/ravarivo-cli" --folder "$folder" init >/dev/null
echo "scripts/run.sh: the program folder is $folder" >&2
exec "$bin/ravarivo" --folder "$folder"
