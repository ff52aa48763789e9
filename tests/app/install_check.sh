#!/usr/bin/env bash
# Installs the build into a throw-away prefix and starts the installed batch
# tool with an empty home folder: it must lay out the clerk's own folder.
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ravarivo bin/ravarivo-cli share/ravarivo/vesk.html share/applications/ravarivo.desktop \
         share/icons/hicolor/scalable/apps/ravarivo.svg share/icons/hicolor/64x64/apps/ravarivo.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
mkdir "$work/home"
out=$(env -u RAVARIVO_FOLDER -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/ravarivo-cli" companies)
[ "$out" = "$(printf '0\t範例公司')" ] || { echo "companies printed: $out"; exit 1; }
for f in ravarivo.ini ravarivo0.mdb template.mdb; do
  [ -e "$work/home/.local/share/ravarivo/$f" ] || { echo "not laid out: $f"; exit 1; }
done
"$prefix/bin/ravarivo" --version | grep -q '^ravarivo 1\.' || { echo "no version"; exit 1; }
# A new user's shell (the .bashrc Debian gives every new account) loads
# bash-completion, which loads a command's completion from
# share/bash-completion/completions on its first Tab: the loader Tab calls
# must find the installed one.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  mkdir "$work/user"
  cp /etc/skel/.bashrc "$work/user/"
  spec=$(env -i HOME="$work/user" PATH="$prefix/bin:/usr/bin:/bin" XDG_DATA_DIRS="$prefix/share:/usr/share" \
           bash -ic '_completion_loader ravarivo-cli; complete -p ravarivo-cli' 2>/dev/null)
  [ "$spec" = "complete -F _ravarivo_cli ravarivo-cli" ] || { echo "no completion after Tab: $spec"; exit 1; }
fi
echo "installed and laid out"
