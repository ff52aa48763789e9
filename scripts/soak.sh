#!/usr/bin/env bash
# Crash and fault soak of the batch tool's multi-step operations.
#
#   bash scripts/soak.sh            # the long run: thousands of employees, hundreds of kills and faults
#   bash scripts/soak.sh --short    # a few kills and faults per operation (CI)
#
# Builds a program folder with several companies, then for each operation
# runs it again and again from that same folder: killed with SIGKILL at the
# N-th call of a file system call (strace's syscall tampering) and at moments
# spread over its run time, and with one failing system call at a time
# (ENOSPC on write, EIO on fsync, EACCES on rename, ...). After each run the
# next start of the batch tool must find the folder in the old state or the
# new one: registry readable, every database passing integrity_check with
# its own data, bank file, record and kept copy together, no plan or
# temporary file left. A failure reported must leave the old state, a
# success the new one. Prints "kills N, violations M" and
# "faults N, wrong M"; exits 1 when either M is not 0.
set -uo pipefail
cd "$(dirname "$0")/.."

MODE=long
[ "${1:-}" = "--short" ] && MODE=short
CLI=${RAVARIVO_CLI:-build/src/app/ravarivo-cli}
CLI=$(readlink -f "$CLI")
for tool in strace sqlite3 sha256sum iconv; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "soak: no batch tool at $CLI (build first)" >&2; exit 2; }

if [ "$MODE" = short ]; then EMPLOYEES=300; POINTS=2; TIMED=1; FAULTS=2
else EMPLOYEES=5000; POINTS=8; TIMED=4; FAULTS=12; fi

ROOT=$(mktemp -d /tmp/ravarivo-soak.XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
BASE=$ROOT/base
WORK=$ROOT/work   # every run works here, so recorded paths are the same each time
DAY=2026-12-21
FILENO=2612210001

cli() { "$CLI" --folder "$1/prog" --date "$DAY" "${@:2}"; }

# An account the bank's rule accepts: 124, the number in six digits and the
# check digit of the weights 3, 7, 9 (a bank file refuses any other).
account() {
  local base sum=0 k
  base=$(printf '124%06d' "$1")
  for ((k = 0; k < 9; k++)); do sum=$((sum + ${base:k:1} * (k % 3 == 0 ? 3 : k % 3 == 1 ? 7 : 9))); done
  printf '%s%d' "$base" $((sum % 10))
}

employee_list() {  # company, count, salt
  local c=$1 n=$2 salt=$3 i
  for ((i = 1; i <= n; i++)); do
    printf 'C%s%05d\t員工%s%d\t%s\r\n' "$c" "$i" "$salt" "$i" "$(account $((c * 100000 + i)))"
  done | iconv -f UTF-8 -t CP950
}

build_base() {
  mkdir -p "$BASE/prog" "$BASE/out"
  cli "$BASE" init --name 甲公司 >/dev/null
  cli "$BASE" add-company --name 乙公司 >/dev/null
  cli "$BASE" add-company --name 丙公司 >/dev/null
  cli "$BASE" set-company 0 --addr 台北市 --tel 02-1111 --memo 第一家 >/dev/null
  for c in 0 1 2; do
    employee_list "$c" "$EMPLOYEES" "" >"$BASE/list$c.txt"
    cli "$BASE" --company "$c" import-employees "$BASE/list$c.txt" >/dev/null
    cli "$BASE" --company "$c" new-file 十二月薪資 十二月 >/dev/null
    sqlite3 "$BASE/prog/ravarivo$c.mdb" "UPDATE mfile SET mf_amt = 1000 + $c * 7 + rowid"
    cli "$BASE" --company "$c" copy-file "$FILENO" --desc 十一月薪資 >/dev/null
    cli "$BASE" --company "$c" cut-off --force 2612210002 >/dev/null
  done
  employee_list 2 "$EMPLOYEES" 新 >"$BASE/out/newlist.txt"
  printf 'old bank file\r\n' >"$BASE/out/salary"
}

OPS=(
  "set-company|set-company 1 --name 新乙公司 --addr 新竹市 --tel 03-2222 --memo 改過"
  "add-company|add-company --name 丁公司"
  "remove-company 0|remove-company 0"
  "remove-company 1|remove-company 1"
  "disk-file current|--company 0 disk-file --current $FILENO --out @/out/salary --overwrite --again --reviewed"
  "disk-file history|--company 1 disk-file --history $FILENO --out @/out/salary --overwrite --again --reviewed"
  "cut-off|--company 0 cut-off --force $FILENO"
  "import-employees|--company 2 import-employees @/out/newlist.txt"
  "new-file|--company 1 new-file 一月薪資 一月"
  "copy-file|--company 2 copy-file $FILENO --desc 複本"
  "delete-history|--company 1 delete-history $FILENO"
)

op_args() { local args=${1#*|}; echo "${args//@/$WORK}"; }

reset_work() { rm -rf "$WORK"; cp -a "$BASE" "$WORK"; }

# The state of the folder, as the next start sees it. Rows, not bytes: the
# engine may write the same rows in other pages.
fingerprint() {
  local p=$WORK/prog db
  {
    sha256sum <"$p/ravarivo.ini"
    for db in "$p"/ravarivo*.mdb; do
      echo "$(basename "$db")"
      for table in employee mfile hfile; do
        sqlite3 "$db" "SELECT * FROM $table ORDER BY 1, 2, 3" | sha256sum
      done
      sqlite3 "$db" "SELECT dl_mode, dl_filenos, dl_target, dl_records, dl_total, dl_sha256 FROM diskfile_log ORDER BY dl_id"
    done
    if [ -e "$WORK/out/salary" ]; then sha256sum <"$WORK/out/salary"; else echo "no bank file"; fi
    find "$p/sent" -type f -exec sha256sum {} + 2>/dev/null | cut -d' ' -f1 | sort
  } | sha256sum | cut -d' ' -f1
}

# What must hold whatever the run did. Prints what is wrong.
invariants() {
  local p=$WORK/prog count i db check
  "$CLI" --folder "$p" companies >/dev/null 2>&1 || echo "registry unreadable"
  count=$(tr -d '\r' <"$p/ravarivo.ini" | sed -n 's/^comps=//p')
  for ((i = 0; i < count; i++)); do
    db=$p/ravarivo$i.mdb
    check=$(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)
    [ "$check" = ok ] || echo "ravarivo$i.mdb: $check"
    # Each company's employees carry their company's mark (import-employees
    # gives company 2 a new list of the same mark).
    local marks
    marks=$(sqlite3 "$db" "SELECT DISTINCT substr(em_id, 1, 2) FROM employee" 2>&1 | tr '\n' ' ')
    [ "$(echo "$marks" | wc -w)" -le 1 ] || echo "ravarivo$i.mdb mixes companies: $marks"
  done
  # Every record's kept copy holds the bytes it is recorded with, and the
  # newest record of the bank file is the bank file.
  for db in "$p"/ravarivo*.mdb; do
    sqlite3 -separator ' ' "$db" "SELECT dl_sha256, dl_copy FROM diskfile_log" 2>/dev/null |
      while read -r sha copy; do
        [ -n "$copy" ] && [ "$(sha256sum <"$copy" 2>/dev/null | cut -d' ' -f1)" = "$sha" ] ||
          echo "record without its copy: $copy"
      done
  done
  # Each record carries its records paid, one per line of the bank file.
  for db in "$p"/ravarivo*.mdb; do
    sqlite3 "$db" "SELECT dl_id FROM diskfile_log WHERE dl_records <>
                   (SELECT count(*) FROM diskfile_record WHERE dr_log = dl_id)" 2>/dev/null |
      while read -r id; do echo "$(basename "$db"): record $id without its records paid"; done
  done
  local last
  last=$(for db in "$p"/ravarivo*.mdb; do
           sqlite3 "$db" "SELECT dl_written || ' ' || dl_sha256 FROM diskfile_log WHERE dl_target = '$WORK/out/salary'" 2>/dev/null
         done | sort | tail -1 | cut -d' ' -f2)
  if [ -n "$last" ] && [ "$last" != "$(sha256sum <"$WORK/out/salary" | cut -d' ' -f1)" ]; then
    echo "bank file differs from its record"
  fi
  local left
  # (A journal the engine left is the engine's to roll back or reuse.)
  left=$(find "$p" "$WORK/out" \( -name '.*.ravarivo-*' -o -name 'ravarivo.plan' -o -name '*.mdb.new' \) 2>/dev/null)
  [ -z "$left" ] || echo "left behind: $left"
}

kills=0 violations=0 faults=0 wrong=0
report() { echo "  $1" >&2; }

# After the run the next start must put the folder right by itself.
judge() {  # name, how, exit code, old, new
  local name=$1 how=$2 rc=$3 old=$4 new=$5 problems state
  "$CLI" --folder "$WORK/prog" companies >/dev/null 2>&1
  state=$(fingerprint)
  problems=$(invariants)
  case "$how" in
    kill)
      kills=$((kills + 1))
      if [ -n "$problems" ] || { [ "$state" != "$old" ] && [ "$state" != "$new" ]; }; then
        violations=$((violations + 1))
        report "violation: $name ($rc) ${problems:-neither old nor new}"
      fi ;;
    fault)
      faults=$((faults + 1))
      local expected=$old
      [ "$rc" = 0 ] && expected=$new
      if [ -n "$problems" ] || [ "$state" != "$expected" ]; then
        wrong=$((wrong + 1))
        report "wrong: $name exit $rc ${problems:-state is not the $([ "$rc" = 0 ] && echo new || echo old) one}"
      fi ;;
  esac
}

TRACED="write,pwrite64,fsync,fdatasync,rename,link,unlink,openat,ftruncate"
FAULTS_OF=("write:ENOSPC" "pwrite64:ENOSPC" "fsync:EIO" "fdatasync:EIO" "rename:EACCES" "link:EPERM" "unlink:EACCES" "openat:EACCES")
KILLED_AT=$TRACED
if [ "$MODE" = short ]; then
  KILLED_AT="write,pwrite64,fsync,rename,unlink"
  FAULTS_OF=("write:ENOSPC" "pwrite64:ENOSPC" "fsync:EIO" "rename:EACCES")
fi

# n points spread over 1..count.
spread() {
  local count=$1 n=$2 k
  [ "$count" -le 0 ] && return
  if [ "$count" -le "$n" ]; then seq 1 "$count"; return; fi
  for ((k = 0; k < n; k++)); do echo $((1 + k * (count - 1) / (n - 1 > 0 ? n - 1 : 1))); done | sort -un
}

# How often the undisturbed run made a call (strace -c's calls column).
calls() { awk -v c="$1" '$NF == c { n = $4 } END { print n + 0 }' "$ROOT/counts"; }

build_base
reset_work
old=$(fingerprint)
for op in "${OPS[@]}"; do
  name=${op%%|*}
  [[ "$name" == *"${SOAK_ONLY:-}"* ]] || continue  # SOAK_ONLY=disk-file runs those alone
  read -ra args <<<"$(op_args "$op")"
  reset_work
  strace -f -c -o "$ROOT/counts" -e trace="$TRACED" "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" \
    >/dev/null 2>"$ROOT/err" || { echo "soak: $name fails on its own: $(cat "$ROOT/err")" >&2; exit 2; }
  new=$(fingerprint)
  reset_work
  start=$(date +%s%N)
  "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>&1
  took=$(( ($(date +%s%N) - start) / 1000 ))  # microseconds

  # Killed at the N-th call of each traced system call.
  for call in ${KILLED_AT//,/ }; do
    for n in $(spread "$(calls "$call")" "$POINTS"); do
      reset_work
      (strace -f -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
        "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null; exit $?) 2>/dev/null
      judge "$name, kill at $call #$n" kill $? "$old" "$new"
    done
  done
  # Killed at moments spread over its run.
  for ((t = 1; t <= TIMED; t++)); do
    reset_work
    "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v us="$took" -v t="$t" -v n="$TIMED" 'BEGIN { printf "%.4f", us * t / (n + 1) / 1e6 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    judge "$name, kill after ${t}/$((TIMED + 1)) of its time" kill $? "$old" "$new"
  done
  # One failing system call at a time.
  for fault in "${FAULTS_OF[@]}"; do
    call=${fault%%:*} error=${fault#*:}
    for n in $(spread "$(calls "$call")" "$FAULTS"); do
      reset_work
      strace -f -o /dev/null -e trace="$call" -e inject="$call:error=$error:when=$n" \
        "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>"$ROOT/err"
      judge "$name, $error on $call #$n" fault $? "$old" "$new"
    done
  done
  echo "$name: kills $kills, violations $violations, faults $faults, wrong $wrong" >&2
done

echo "kills $kills, violations $violations"
echo "faults $faults, wrong $wrong"
[ "$violations" -eq 0 ] && [ "$wrong" -eq 0 ]
