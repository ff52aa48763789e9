#!/usr/bin/env bash
# Tries the Windows installer under Wine (bash scripts/windows.sh --test):
# a silent install into a fresh Wine prefix; a salary run of the installed
# batch tool whose listings and bank file must equal the Linux build's byte
# for byte; the window on a virtual display (a screenshot to look at); and
# kills of the batch tool during set-company, after each of which the
# registry must be the old one or the new one.
#   bash scripts/windows-test.sh INSTALLER
set -euo pipefail
INSTALLER="$(realpath "$1")"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="${RAVARIVO_WINE_WORK:-$(mktemp -d /tmp/ravarivo-wine.XXXXXX)}"
mkdir -p "$WORK"
LINUX_CLI="$ROOT/build/src/app/ravarivo-cli"
DAY=2026-12-21
WINE=/usr/lib/wine/wine64
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0

log() { echo "windows-test: $*" >&2; }
fail() { log "FAIL: $*"; failures=$((failures + 1)); }

start_display() {
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  sleep 2
  openbox >/dev/null 2>&1 &
  OPENBOX_PID=$!
}

stop_all() {
  "${WINESERVER:-/usr/lib/wine/wineserver}" -k 2>/dev/null || true
  [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap stop_all EXIT

# The Linux build this run is compared with.
linux_build() {
  if [ -d "$ROOT/build" ]; then
    cmake --build "$ROOT/build" --parallel 4 >&2
  else
    bash "$ROOT/scripts/setup.sh" >&2
  fi
}

install_silently() {
  log "Wine prefix $WINEPREFIX"
  "$WINE" wineboot -i >"$WORK/wineboot.log" 2>&1
  # A Windows desktop has 細明體 and 標楷體; this prefix gets Debian's AR PL faces under their names.
  "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v MingLiU /d 'AR PL UMing TW' /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v DFKai-SB /d 'AR PL UKai TW' /f >/dev/null 2>&1
  log "installing $INSTALLER silently"
  "$WINE" "$INSTALLER" /S
  "${WINESERVER:-/usr/lib/wine/wineserver}" -w
  INSTALLED="$WINEPREFIX/drive_c/Program Files/ravarivo"
  [ -f "$INSTALLED/bin/ravarivo-cli.exe" ] || { fail "nothing installed in $INSTALLED"; exit 1; }
  (cd "$INSTALLED" && find . -type f | sort) > "$WORK/installed-files.txt"
  log "installed $(wc -l < "$WORK/installed-files.txt") files into $INSTALLED (list: $WORK/installed-files.txt)"
}

wine_cli() { "$WINE" "$INSTALLED/bin/ravarivo-cli.exe" "$@"; }
linux_cli() { "$LINUX_CLI" "$@"; }

# The inputs of a run: the employee list, Big5, CR LF, with the three
# characters whose second byte is a backslash; the client's amounts as a Big5
# CSV sheet and as an .xlsx workbook, which differ so each import shows.
write_inputs() {
  # Debian's own Python, which python3-openpyxl installs into.
  /usr/bin/python3 - "$1" <<'EOF'
import os, sys, openpyxl
folder = sys.argv[1]
rows = [("A001", "許功蓋", "1234567893"), ("A002", "蓋許功", "0510100001"), ("A003", "王小明", "3000079197")]
open(os.path.join(folder, "list.txt"), "wb").write(b"".join(("\t".join(r) + "\r\n").encode("cp950") for r in rows))
sheet = [("員工編號", "金額", "摘要"), ("A001", "36600", "許功蓋"), ("A002", "41300", ""), ("A003", "28850", "獎金")]
open(os.path.join(folder, "amounts.csv"), "wb").write(b"".join((",".join(r) + "\r\n").encode("cp950") for r in sheet))
book = openpyxl.Workbook()
for row in [("員工編號", "金額", "摘要"), ("A003", 28700, "加班"), ("A001", 36400, None), ("A002", 41100, "薪資")]:
    book.active.append(row)
book.save(os.path.join(folder, "amounts.xlsx"))
EOF
}

# salary_run CLI FOLDER OUT IN SEP: one salary run on the inputs in IN (its
# bank file, register and exported sheet written there too, SEP its path
# separator); every listing into OUT.
salary_run() {
  local cli="$1" folder="$2" out="$3" in="$4" sep="$5" file history
  mkdir -p "$out"
  run() { local name="$1"; shift; "$cli" --folder "$folder" --date "$DAY" "$@" > "$out/$name.txt"; }
  run init init --name 範例公司
  run import import-employees "$in${sep}list.txt"
  run employees employees
  run new-file new-file 十二月薪資 十二月份薪資
  file="$(tr -d '\r\n' < "$out/new-file.txt")"
  run set-1 set-entry "$file" 00001 --amount 36500 --memo 薪資
  run set-2 set-entry "$file" 00002 --amount 41200
  run set-3 set-entry "$file" 00003 --amount 28750 --memo 獎金
  run entries entries "$file"
  run import-csv import-amounts "$file" "$in${sep}amounts.csv" --count 3 --total 106750
  run entries-csv entries "$file"
  run import-xlsx import-amounts "$file" "$in${sep}amounts.xlsx" --count 3 --total 106200
  run entries-xlsx entries "$file"
  run export-sheet export-sheet "$file" "$in${sep}exported.xlsx"
  run import-exported import-amounts "$file" "$in${sep}exported.xlsx" --count 3 --total 106200
  run files files
  run disk-file disk-file --current "$file" --out "$in${sep}salary.txt"
  run register register --current "$file" --pdf "$in${sep}register.pdf"
  run cut-off cut-off "$file"
  history="$(tr -d '\r\n' < "$out/cut-off.txt")"
  run history history 2026/12/1 2026/12/31
  run history-entries history-entries "$history"
}

compare_runs() {
  local linux="$WORK/linux" windows="$WORK/windows" drive_c_run="$WINEPREFIX/drive_c/run"
  mkdir -p "$linux" "$windows" "$drive_c_run"
  write_inputs "$linux"
  cp "$linux"/{list.txt,amounts.csv,amounts.xlsx} "$drive_c_run/"
  log "the salary run on Linux"
  salary_run linux_cli "$linux/pay" "$linux/out" "$linux" /
  log "the salary run under Wine"
  salary_run wine_cli 'C:\pay' "$windows/out" 'C:\run' '\'
  cp "$drive_c_run"/{salary.txt,register.pdf,exported.xlsx} "$windows/"
  if cmp "$linux/salary.txt" "$windows/salary.txt"; then
    log "bank file: cmp finds no difference ($(wc -c < "$linux/salary.txt") bytes)"
  else
    fail "the bank files differ"
  fi
  local listing
  for listing in "$linux"/out/*.txt; do
    if diff "$listing" "$windows/out/$(basename "$listing")" >&2; then
      log "listing $(basename "$listing" .txt): diff finds no difference ($(wc -c < "$listing") bytes)"
    else
      fail "listing $(basename "$listing") differs"
    fi
  done
  [ -s "$windows/register.pdf" ] && log "register PDF written ($(wc -c < "$windows/register.pdf") bytes)" \
    || fail "no register PDF"
  [ -s "$windows/exported.xlsx" ] && log "sheet exported ($(wc -c < "$windows/exported.xlsx") bytes)" \
    || fail "no exported sheet"
}

# The window opens the new file from its file dialog: the file grid.
screenshot() {
  local shot="$WORK/window.png" main dialog
  wine_cli --folder 'C:\pay' --date "$DAY" new-file 一月薪資 一月份薪資 >/dev/null
  "$WINE" "$INSTALLED/bin/ravarivo.exe" --folder 'C:\pay' >/dev/null 2>&1 &
  local window=$!
  sleep 15
  main="$(xdotool search --name '薪資轉帳登錄系統' | head -1)"
  xdotool mousemove --window "$main" 101 24 click 1   # 檔案管理
  sleep 3
  dialog="$(xdotool search --name '開啟檔案' | head -1)"
  xdotool mousemove --window "$dialog" 60 66 click 1  # 一月薪資
  sleep 1
  xdotool mousemove --window "$dialog" 256 468 click 1  # 載入資料
  sleep 5
  import -window root "$shot"
  kill "$window" 2>/dev/null || true
  log "screenshot of the window under Wine: $shot"
}

# The registry after each kill is byte for byte the one before the change or
# the one after it.
kill_during_set_company() {
  local registry="$WINEPREFIX/drive_c/pay/ravarivo.ini" old i pid delay status start span slot
  local olds=0 news=0 finished=0 halves=0
  # One kill in each twentieth of the time a whole set-company takes here,
  # at a random point of it; the delay is worked out before the start.
  start="$(date +%s%N)"
  wine_cli --folder 'C:\pay' set-company 0 --name 公司0 --addr 台北市 >/dev/null
  span=$(( ($(date +%s%N) - start) / 1000000 ))
  slot=$(( span / 20 + 1 ))
  log "one set-company under Wine takes ${span} ms"
  for i in $(seq 1 20); do
    old="$(mktemp)"
    cp "$registry" "$old"
    delay=$(( (i - 1) * slot + RANDOM % slot ))
    delay="$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    # Wine itself, not a function's subshell, so the kill hits the batch tool.
    "$WINE" "$INSTALLED/bin/ravarivo-cli.exe" --folder 'C:\pay' set-company 0 --name "公司$i" --addr "台北市$i 號" \
      >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    "${WINESERVER:-/usr/lib/wine/wineserver}" -w
    # The next start puts an interrupted change right first.
    wine_cli --folder 'C:\pay' companies > "$WORK/companies-$i.txt" 2>&1 || true
    if cmp -s "$registry" "$old"; then
      log "kill $i after ${delay}s: the registry is the old one"
      olds=$((olds + 1))
    elif grep -q "公司$i" "$WORK/companies-$i.txt" && [ "$status" -ne 137 ]; then
      log "kill $i after ${delay}s: set-company had finished; the registry is the new one"
      finished=$((finished + 1))
    elif grep -q "公司$i" "$WORK/companies-$i.txt"; then
      log "kill $i after ${delay}s: the registry is the new one"
      news=$((news + 1))
    else
      fail "kill $i after ${delay}s: the registry is neither the old nor the new one"
      halves=$((halves + 1))
    fi
    rm -f "$old"
  done
  log "kills during set-company: $olds old, $news new, $halves half ($finished more had finished before the kill)"
}

main() {
  linux_build
  start_display
  install_silently
  compare_runs
  screenshot
  kill_during_set_company
  if [ "$failures" -gt 0 ]; then
    log "$failures failure(s); the run is kept in $WORK"
    exit 1
  fi
  log "all passed; the run is kept in $WORK"
}

main
