#!/usr/bin/env bash
# Crash and fault soak of the batch tool's multi-step commands, on a folder
# that keeps its companies itself and on the test server.
#
#   bash scripts/soak.sh              # the long run: thousands of employees, every call killed
#   bash scripts/soak.sh --short      # a sample of calls per command (CI)
#   bash scripts/soak.sh --self-test  # the judge against deliberately broken wrappers
#
# Builds a program folder with several companies, then runs each command
# again and again from that same state: killed with SIGKILL at the N-th call
# of a file system call that touches the folder or the bank file's folder
# (strace's syscall tampering: every such call up to the command's own count,
# or a dense sample of them), killed at moments spread over its run, and
# with one failing call at a time (ENOSPC, EIO, EACCES, EPERM). On the
# server the batch tool is killed, and the server is stopped or killed in
# the middle of the command.
#
# The judge, after each run: the next start of the batch tool must find the
# old state or the new one (every table of every database, the template,
# the registry, the bank file, the kept copies, the backups; times and time
# stamps aside); every database passes integrity_check; every kept copy has
# its record and every record its copy; a bank file that changed has its
# record; nothing temporary is left. A killed run must have died of the
# kill. A failing call must end in a failure with the program's message and
# the old state, or in a success with the new state only where the program
# is meant to go on (TOLERATED below) or says so in a warning. The new state
# itself is checked too: the command's audit row is there, a restore gives
# every company of the backup back. Prints a table per command and store;
# exits 1 when anything was wrong.
set -uo pipefail
SELF=$(readlink -f "$0")
cd "$(dirname "$SELF")/.."

MODE=long
case "${1:-}" in
  --short) MODE=short ;;
  --self-test) MODE=self ;;
  "") ;;
  *) echo "usage: bash scripts/soak.sh [--short|--self-test]" >&2; exit 2 ;;
esac
# The server's part stops and kills its server: a server of the soak's own,
# never the one other tests share.
if [ "$MODE" != self ] && [ -z "${SOAK_OWN_SERVER:-}" ] && ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1 &&
   command -v psql >/dev/null; then
  SOAK_OWN_SERVER=1 exec bash scripts/with-test-server.sh bash "$SELF" "$@"
fi
REAL_CLI=$(readlink -f "${RAVARIVO_CLI:-build/src/app/ravarivo-cli}")
CLI=$REAL_CLI
for tool in strace sqlite3 sha256sum iconv; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$CLI" ] || { echo "soak: no batch tool at $CLI (build first)" >&2; exit 2; }

case $MODE in
  long) EMPLOYEES=3000; POINTS=${SOAK_POINTS:-12}; TIMED=4; FAULTS=${SOAK_FAULTS:-4}; SERVER_STOPS=2
        SERVER_HOWS="immediate kill" ;;
  *) EMPLOYEES=200; POINTS=2; TIMED=1; FAULTS=1; SERVER_STOPS=1; SERVER_HOWS=kill ;;
esac

ROOT=$(mktemp -d /tmp/ravarivo-soak.XXXXXX)
BASE=$ROOT/base
WORK=$ROOT/work   # every run works here, so recorded paths are the same each time
DAY=2026-12-21
FILENO=2612210001

# What a failing call may end in without a failure, each for its reason. A
# line is "kind<TAB>pattern of the call as strace -y shows it<TAB>why".
TOLERATED=$(cat <<'LIST'
fsync	^fsync\([0-9]+</[^>]*>\)	the database engine syncs the folder of a new journal and ignores a failure (its own opens have no O_DIRECTORY)
fdatasync	^fdatasync\([0-9]+</[^>]*>\)	the same sync of the engine's, where it uses fdatasync
openat	^openat\([^,]*, "[^"]*(/prog|\.part)", O_RDONLY\|O_CLOEXEC\) = -1	the engine's open of a database's folder for that sync: without it the engine goes on without the sync
openat	\.mdb", O_RDWR\|O_NOFOLLOW\|O_CLOEXEC\) = -1 EACCES	a database the engine may not write: it opens it read only, for a command that only reads it
openat	(/prog|/sent|/backup)", O_RDONLY\|O_NONBLOCK\|O_CLOEXEC\|O_DIRECTORY\) = -1	the start's listing of the folder, the kept copies' and the backups' folders for leftovers: they wait for the next start
openat	/backup/[0-9-]+/backup\.json", O_RDONLY\|O_CLOEXEC\) = -1	the listing of the backups, to keep the newest automatic ones: a backup it cannot read is left alone
write	\.ravarivo-open\.	the line that names who has the folder open: nothing depends on it
openat	\.ravarivo-open\.	the file that only names who has the folder open: a folder without it is still used
openat	/prog", O_RDONLY\|O_CLOEXEC\|O_DIRECTORY\) = -1	the folder held open: one that cannot be opened is not held (a failed sync opens it too, and fails)
unlink	\.ravarivo-(old|new)	a kept-back or staged file that could not go is removed at the next start
unlink	\.ravarivo-open\.	the name file of a program that has ended
link	.	a file system without links: the old file is kept back as a synced copy instead
openat	/sent/[0-9]+/\.[^/]*ravarivo-old	the copy a kept-back file falls back to
LIST
)

# Faults the soak has found that are still open, each owned elsewhere: a
# run that is wrong only in the way an entry describes is counted as
# "known" apart from "wrong", and does not fail the soak. Remove an entry
# once its fault is mended. A line is "command<TAB>added (the lines the run
# added to the old state, when it is neither old nor new) or problem (what
# the checks found)<TAB>pattern every such line matches<TAB>what".
KNOWN_OPEN=$(cat <<'LIST'
set-company	added	settings-changed	killed after its audit row and before the registry: the row of a change that did not happen
remove-company 1	problem	^ ?kept copy without its record: .*/sent/1/	the removed company's kept copies stay in sent/1, which the next company now uses
LIST
)

# --- the server -----------------------------------------------------------
SERVER=
if [ -n "${RAVARIVO_TEST_SERVER:-}" ] && [ -n "${PGSERVICEFILE:-}" ] && command -v psql >/dev/null; then
  SERVER=yes
  PGDIR=$(dirname "$PGSERVICEFILE")
  PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  AS_SERVER=()
  [ "$(id -u)" -eq 0 ] && AS_SERVER=(runuser -u postgres --)
  ORIGINAL_SERVICE=$RAVARIVO_TEST_SERVER
  SOAK_SERVICE=ravarivo_soak
  # Databases of this run's own: soaks may run side by side.
  WORKDB=soakwork_$$ BASEDB=soakbase_$$
  { cat "$PGSERVICEFILE"; echo "[$SOAK_SERVICE]"; grep -m1 '^host=' "$PGSERVICEFILE"
    echo "dbname=$WORKDB"; echo "user=ravarivo"; } >"$ROOT/pg_service.conf"
  export PGSERVICEFILE=$ROOT/pg_service.conf
fi
pg() { PGOPTIONS='-c client_min_messages=warning' psql "service=$1" -XAtq -v ON_ERROR_STOP=1 "${@:2}"; }
server_up() {
  "${AS_SERVER[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server/log" -w -t 60 \
    -o "-c listen_addresses= -c unix_socket_directories=$PGDIR -c fsync=off -c max_connections=100" start >/dev/null 2>&1
}
server_down() {  # immediate (a crash's stop) or kill (the postmaster killed)
  if [ "$1" = kill ]; then
    kill -KILL "$(head -1 "$PGDIR/data/postmaster.pid")" 2>/dev/null
    for _ in $(seq 50); do pg "$ORIGINAL_SERVICE" -c 'SELECT 1' >/dev/null 2>&1 || break; sleep 0.1; done
    sleep 0.5
    "${AS_SERVER[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1
  else
    "${AS_SERVER[@]}" "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate -w stop >/dev/null
  fi
}

cleanup() {
  [ -n "$SERVER" ] && pg "$ORIGINAL_SERVICE" -c "DROP DATABASE IF EXISTS $WORKDB WITH (FORCE)" \
    -c "DROP DATABASE IF EXISTS $BASEDB WITH (FORCE)" >/dev/null 2>&1
  [ -n "${SOAK_KEEP:-}" ] && { echo "kept $ROOT" >&2; return; }
  rm -rf "$ROOT"
}
trap cleanup EXIT

# --- the folder -----------------------------------------------------------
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

must() { "$@" >/dev/null 2>"$ROOT/err" || { echo "soak: setting up, $* failed: $(cat "$ROOT/err")" >&2; exit 2; }; }

# Made where every run works, so that the paths it records are the work
# folder's, then moved aside as the state each run starts from.
build_base() {
  local B=$WORK
  rm -rf "$WORK" "$BASE"
  mkdir -p "$B/prog" "$B/out"
  must cli "$B" init --name 甲公司
  must cli "$B" add-company --name 乙公司
  must cli "$B" add-company --name 丙公司
  must cli "$B" set-company 0 --addr 台北市 --tel 02-1111 --memo 第一家
  for c in 0 1 2; do
    employee_list "$c" "$EMPLOYEES" "" >"$B/list$c.txt"
    must cli "$B" --company "$c" import-employees "$B/list$c.txt"
    must cli "$B" --company "$c" new-file 十二月薪資 十二月
    sqlite3 "$B/prog/ravarivo$c.mdb" "UPDATE mfile SET mf_amt = 1000 + $c * 7 + rowid"
    must cli "$B" --company "$c" copy-file "$FILENO" --desc 十一月薪資
    must cli "$B" --company "$c" cut-off --force 2612210002
    must cli "$B" --company "$c" new-file 獎金 年終
  done
  # A bank file paid earlier, its record and kept copy, and a backup.
  must cli "$B" --company 1 disk-file --history $FILENO --out "$B/out/earlier" --reviewed
  must cli "$B" backup
  # Changes since the backup, which a restore takes back.
  must cli "$B" --company 1 new-file 三月薪資 三月
  must cli "$B" set-company 2 --tel 04-3333
  employee_list 2 "$EMPLOYEES" 新 >"$B/out/newlist.txt"
  printf 'old bank file\r\n' >"$B/out/salary"
  rm -f "$B/prog"/*.log
  mv "$WORK" "$BASE"
}

# name|arguments (@ the work folder)|the audit action the new state must hold (company:action)
FOLDER_OPS=(
  "set-company|set-company 1 --name 新乙公司 --addr 新竹市 --tel 03-2222 --memo 改過|1:settings-changed"
  "add-company|add-company --name 丁公司|3:company-added"
  "remove-company 0|remove-company 0|0:company-removed"
  "remove-company 1|remove-company 1|1:company-removed"
  "disk-file current|--company 0 disk-file --current $FILENO --out @/out/salary --overwrite --again --reviewed|0:bank-file-written"
  "disk-file history|--company 1 disk-file --history $FILENO --out @/out/salary --overwrite --again --reviewed|1:bank-file-written"
  "cut-off|--company 0 cut-off --force $FILENO|0:cut-off"
  "import-employees|--company 2 import-employees @/out/newlist.txt|2:employees-imported"
  "new-file|--company 1 new-file 一月薪資 一月|1:file-created"
  "copy-file|--company 2 copy-file $FILENO --desc 複本|2:file-copied"
  "delete-file|--company 2 delete-file $FILENO --force|2:file-deleted"
  "delete-history|--company 1 delete-history $FILENO|1:history-deleted"
  "backup|backup|"
  "restore|restore --yes @BACKUP|"
)
if [ -n "$SERVER" ]; then FOLDER_OPS+=("migrate --to-server|migrate --to-server $SOAK_SERVICE|"); fi
SERVER_OPS=(
  "set-company|set-company 1 --name 新乙公司 --addr 新竹市|1:settings-changed"
  "disk-file current|--company 0 disk-file --current $FILENO --out @/out/salary --overwrite --again --reviewed|0:bank-file-written"
  "cut-off|--company 0 cut-off --force $FILENO|0:cut-off"
  "import-employees|--company 2 import-employees @/out/newlist.txt|2:employees-imported"
  "delete-file|--company 2 delete-file $FILENO --force|2:file-deleted"
  "migrate --to-folder|migrate --to-folder|"
)

STORE=folder
first_backup() { find "$BASE/prog/backup" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | sort | head -1 | sed "s#^$BASE#$WORK#"; }
op_args() { local args=${1#*|}; args=${args%%|*}; args=${args//@BACKUP/$(first_backup)}; echo "${args//@/$WORK}"; }
op_audit() { echo "${1##*|}"; }

reset_work() {
  rm -rf "$WORK"
  cp -a "$BASE" "$WORK"
  if [ "$STORE" = server ]; then
    pg "$ORIGINAL_SERVICE" -c "DROP DATABASE IF EXISTS $WORKDB WITH (FORCE)" \
      -c "CREATE DATABASE $WORKDB TEMPLATE $BASEDB" >/dev/null
  elif [[ "$OP" == migrate* ]]; then
    pg "$ORIGINAL_SERVICE" -c "DROP DATABASE IF EXISTS $WORKDB WITH (FORCE)" -c "CREATE DATABASE $WORKDB" >/dev/null
  fi
}

# Times and time stamps differ from run to run; the rows and files do not.
normalized() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+/<time>/g; s/[0-9]{8}-[0-9]{6}(-[0-9]+)?/<stamp>/g'; }

database_rows() {  # a database file: its schema and every row, in one order
  [ -f "$1" ] || { echo "missing $1"; return; }
  sqlite3 "$1" .dump 2>&1 | normalized | sort
}

work_rows() {
  local table
  for table in employee mfile hfile; do sqlite3 "$1" "SELECT * FROM $table" 2>&1 | sort; done | sha256sum
}

server_rows() {
  local schema table
  echo "company_list"
  # (No list and an empty one are the same: no company.)
  pg "$SOAK_SERVICE" -c 'SELECT * FROM public.company_list ORDER BY cl_index' 2>/dev/null | normalized
  for schema in $(pg "$SOAK_SERVICE" -c 'SELECT cl_schema FROM public.company_list ORDER BY cl_index' 2>/dev/null); do
    for table in $(pg "$SOAK_SERVICE" -c "SELECT table_name FROM information_schema.tables WHERE table_schema = '$schema' ORDER BY 1"); do
      echo "table $schema.$table"
      pg "$SOAK_SERVICE" -c "SELECT * FROM \"$schema\".\"$table\"" | normalized | sort
    done
  done
}

# The state of the folder (and the server), as the next start sees it;
# its text is kept in $ROOT/$1.state for a report.
fingerprint() {
  fingerprint_text >"$ROOT/${1:-last}.state"
  sha256sum <"$ROOT/${1:-last}.state" | cut -d' ' -f1
}
fingerprint_text() {
  local f
  {
    state_files | normalized
    for f in $(state_files); do
      normalized <<<"$f"
      case "$f" in
        *.mdb) database_rows "$WORK/$f" ;;
        *.json) normalized <"$WORK/$f" ;;
        *) sha256sum <"$WORK/$f" ;;
      esac
    done
    if [ "$STORE" = server ] || [[ "$OP" == migrate* ]]; then server_rows; fi
  }
}

# The files of the state: not the locks, the run log, the engine's journals
# (read through the databases), nor the backups a command makes of the state
# before its change (an automatic one, or the one a restore keeps), which
# stay whether or not the change went on (checked apart: backups_before).
state_files() {
  local before
  before=$(backups_before | sed 's#^#^./prog/backup/#; s#$#/#')
  ( cd "$WORK" && find . -type f ! -name '*.log' ! -name 'ravarivo.lock' \
      ! -name '.ravarivo-open.*' ! -name '*-journal' | sort ) | { if [ -n "$before" ]; then grep -v -f <(echo "$before"); else cat; fi; }
}
# The backups this run made of the state before its change: their folders' names.
backups_before() {
  local info name
  for info in $(grep -lE '"kind": "(automatic|before-restore)"' "$WORK"/prog/backup/*/backup.json 2>/dev/null); do
    name=$(basename "$(dirname "$info")")
    [ -e "$BASE/prog/backup/$name" ] || echo "$name"
  done
}
# Commands that back the folder up before their change.
BACKED_UP_BEFORE='^(--company [0-9]+ )?(cut-off|import-employees|delete-history|delete-employees|restore) '

# Each backup of the state before the change is whole, and holds that state:
# on a folder every database and the registry as the run found them.
check_backups_before() {
  local name dir file sha
  for name in $(backups_before); do
    dir=$WORK/prog/backup/$name
    while read -r file sha; do
      [ "$(sha256sum <"$dir/$file" 2>/dev/null | cut -d' ' -f1)" = "$sha" ] || echo "backup $name: $file is not as recorded"
      [ "$STORE" = server ] && continue
      case "$file" in
        *.mdb) [ "$(database_rows "$dir/$file")" = "$(database_rows "$BASE/prog/$file")" ] ||
                 echo "backup $name: $file is not the state before" ;;
        *) cmp -s "$dir/$file" "$BASE/prog/$file" || echo "backup $name: $file is not the state before" ;;
      esac
    done < <(awk -F'"' '$2 == "name" { name = $4 } $2 == "sha256" { print name, $4 }' "$dir/backup.json")
  done
}

# The kept copies of a removed company stay under sent/removed-<when>-<index>/
# without their records (the records went with the company): exactly the
# copies that company had.
removed_copies_differ() {  # the removed folder, the index
  diff <(cd "$1" && find . -type f ! -name '.*' -exec sha256sum {} + | sort) \
       <(cd "$BASE/prog/sent/$2" 2>/dev/null && find . -type f ! -name '.*' -exec sha256sum {} + | sort) >/dev/null ||
    echo "$1 does not hold exactly company $2's kept copies"
}

# What must hold whatever the run did. Prints what is wrong.
invariants() {
  local p=$WORK/prog db out copy sha recorded=
  "$CLI" --folder "$p" companies >/dev/null 2>&1 || echo "registry unreadable"
  for db in "$p"/template.mdb $(registry_databases); do
    [ -f "$db" ] || { echo "$(basename "$db") missing"; continue; }
    # One pass per database: its check, the companies its employees come
    # from, records without their records paid, the records' copies.
    out=$(sqlite3 -separator ' ' "$db" "PRAGMA integrity_check;
      SELECT 'marks', count(DISTINCT substr(em_id, 1, 2)) FROM employee;
      SELECT 'unpaid', dl_id FROM diskfile_log
        WHERE dl_records <> (SELECT count(*) FROM diskfile_record WHERE dr_log = dl_id);
      SELECT 'copy', dl_sha256, dl_copy FROM diskfile_log;" 2>&1)
    [ "$(head -1 <<<"$out")" = ok ] || echo "$(basename "$db"): $(head -3 <<<"$out" | tr '\n' ' ')"
    grep -q '^marks [01]$' <<<"$out" || [[ "$db" == */template.mdb ]] || echo "$(basename "$db") mixes companies"
    grep '^unpaid ' <<<"$out" | while read -r _ id; do echo "$(basename "$db"): record $id without its records paid"; done
    while read -r _ sha copy; do
      recorded+=$copy$'\n'
      [ -n "$copy" ] && [ "$(sha256sum <"$copy" 2>/dev/null | cut -d' ' -f1)" = "$sha" ] ||
        echo "$(basename "$db"): record without its copy: $copy"
    done < <(grep '^copy ' <<<"$out")
  done
  if [ "$STORE" = server ] || [[ "$OP" == migrate* ]]; then recorded+=$(server_copies); fi
  # Every kept copy has its record.
  for copy in $(find "$p/sent" -type f ! -name '.*' ! -path "$p/sent/removed-*" 2>/dev/null); do
    grep -qxF "$copy" <<<"$recorded" || echo "kept copy without its record: $copy"
  done
  for copy in $(find "$p/sent" -mindepth 1 -maxdepth 1 -type d -name 'removed-*' 2>/dev/null); do
    removed_copies_differ "$copy" "${copy##*-}"
  done
  check_backups_before
  # The bank file is the one it was, or the newest record's.
  sha=$(sha256sum <"$WORK/out/salary" | cut -d' ' -f1)
  if [ "$sha" != "$(sha256sum <"$BASE/out/salary" | cut -d' ' -f1)" ]; then
    local last
    last=$( { for db in $(registry_databases); do
                sqlite3 "$db" "SELECT dl_written || ' ' || dl_sha256 FROM diskfile_log WHERE dl_target = '$WORK/out/salary'" 2>/dev/null
              done; if [ "$STORE" = server ] || [[ "$OP" == migrate* ]]; then server_records; fi; } | sort | tail -1 | cut -d' ' -f2)
    [ "$last" = "$sha" ] || echo "bank file without its record"
  fi
  local left
  # (A journal the engine left is the engine's to roll back or reuse.)
  left=$(find "$p" "$WORK/out" \( -name '.*.ravarivo-*' -o -name 'ravarivo.plan' -o -name 'ravarivo.migrate' \
           -o -name '*.mdb.new' -o -name '*.part' \) 2>/dev/null)
  [ -z "$left" ] || echo "left behind: $left"
}

registry_databases() {
  grep -q '^server=.' <(tr -d '\r' <"$WORK/prog/ravarivo.ini") && return
  local count i
  count=$(tr -d '\r' <"$WORK/prog/ravarivo.ini" | sed -n 's/^comps=//p')
  for ((i = 0; i < ${count:-0}; i++)); do echo "$WORK/prog/ravarivo$i.mdb"; done
}
server_schemas() { pg "$SOAK_SERVICE" -c 'SELECT cl_schema FROM public.company_list ORDER BY cl_index' 2>/dev/null; }
server_copies() { local s; for s in $(server_schemas); do pg "$SOAK_SERVICE" -c "SELECT dl_copy FROM \"$s\".diskfile_log" 2>/dev/null; done; }
server_records() {
  local s
  for s in $(server_schemas); do
    pg "$SOAK_SERVICE" -c "SELECT dl_written || ' ' || dl_sha256 FROM \"$s\".diskfile_log WHERE dl_target = '$WORK/out/salary'" 2>/dev/null
  done
}

# What the new state must hold besides: the command's audit row, and a
# restore's every company as the backup has it.
expected_in_new() {  # op
  local audit company action
  audit=$(op_audit "$1")
  if [ -n "$audit" ]; then
    company=${audit%%:*} action=${audit#*:}
    local found
    if [ "$STORE" = server ]; then
      found=$(pg "$SOAK_SERVICE" -c "SELECT count(*) FROM \"$(server_schemas | sed -n "$((company + 1))p")\".audit WHERE au_action = '$action'" 2>/dev/null)
      [ "${found:-0}" -gt "$(cat "$ROOT/audit-before")" ] || echo "no audit row $action"
    else
      found=0  # (sqlite3 would make a missing database)
      [ -f "$WORK/prog/ravarivo$company.mdb" ] &&
        found=$(sqlite3 "$WORK/prog/ravarivo$company.mdb" "SELECT count(*) FROM audit WHERE au_action = '$action'" 2>/dev/null)
      [ "${found:-0}" -gt "$(cat "$ROOT/audit-before")" ] || echo "no audit row $action"
    fi
  fi
  [[ "$(op_args "$1") " =~ $BACKED_UP_BEFORE ]] && [ -z "$(backups_before)" ] && echo "no backup of the state before the change"
  if [[ "${1%%|*}" == "remove-company "* ]]; then
    local index=${1%%|*}; index=${index#remove-company }
    [ -n "$(find "$WORK/prog/sent" -mindepth 1 -maxdepth 1 -name "removed-*-$index")" ] ||
      [ ! -d "$BASE/prog/sent/$index" ] || echo "company $index's kept copies were not kept"
  fi
  if [[ "${1%%|*}" == restore ]]; then
    local backup c
    backup=$(first_backup)
    # The clerk's work as backed up; the records of bank files and the
    # audit since then stay.
    for c in 0 1 2; do
      [ "$(work_rows "$backup/ravarivo$c.mdb")" = "$(work_rows "$WORK/prog/ravarivo$c.mdb")" ] ||
        echo "company $c is not the backup's"
    done
  fi
}
audit_count_before() {  # op, on the untouched work folder
  local audit company action
  audit=$(op_audit "$1"); echo 0 >"$ROOT/audit-before"
  [ -n "$audit" ] || return
  company=${audit%%:*} action=${audit#*:}
  if [ "$STORE" = server ]; then
    pg "$SOAK_SERVICE" -c "SELECT count(*) FROM \"$(server_schemas | sed -n "$((company + 1))p")\".audit WHERE au_action = '$action'" >"$ROOT/audit-before"
  elif [ -f "$WORK/prog/ravarivo$company.mdb" ]; then
    sqlite3 "$WORK/prog/ravarivo$company.mdb" "SELECT count(*) FROM audit WHERE au_action = '$action'" >"$ROOT/audit-before"
  fi
}

# --- the judge --------------------------------------------------------------
declare -A KILLS FAULTS BAD MISSED KNOWN
ROWS=()
total_bad=0
report() { echo "  $1" >&2; }

known_open() {  # the problems found
  local command kind pattern what lines
  while IFS=$'\t' read -r command kind pattern what; do
    [ "$command" = "${OP%%|*}" ] || continue
    if [ "$kind" = added ]; then
      [ "$1" = " neither old nor new" ] || continue
      diff "$ROOT/old.state" "$ROOT/last.state" | grep -q '^<' && continue
      lines=$(diff "$ROOT/old.state" "$ROOT/last.state" | sed -n 's/^> //p')
    else
      lines=$(sed 's/ neither old nor new$//' <<<"$1")
    fi
    [ -n "$lines" ] && ! grep -qvE "$pattern" <<<"$lines" && return 0
  done <<<"$KNOWN_OPEN"
  return 1
}

tolerated() {  # kind, the injected call as strace showed it
  local kind pattern why
  while IFS=$'\t' read -r kind pattern why; do
    [ "$kind" = "$1" ] && [[ "$2" =~ $pattern ]] || continue
    # The engine's sync of a folder: only a folder, opened by the engine
    # itself (without O_DIRECTORY, as this program opens its folders).
    if [ "$kind" = fsync ] || [ "$kind" = fdatasync ]; then
      local fd=${3%%<*} path=${3#*<}; path=${path%>}
      # (A backup's folder is synced while it is still .part.)
      [ -d "$path" ] || { [[ "$path" == *.part ]] && [ -d "${path%.part}" ]; } || continue
      grep -E "openat\(.*\) = $fd<" "$ROOT/faulted" | tail -1 | grep -q O_DIRECTORY && continue
    fi
    return 0
  done <<<"$TOLERATED"
  return 1
}

# After the run the next start must put the folder right by itself.
judge() {  # key, what, how (kill|fault|stop), exit code, old, new, injected call
  local key=$1 what=$2 how=$3 rc=$4 old=$5 new=$6 call=${7:-} problems state
  "$CLI" --folder "$WORK/prog" companies >/dev/null 2>"$ROOT/next"
  state=$(fingerprint)
  problems=$(invariants)
  [ "$state" = "$new" ] && problems+=$(expected_in_new "$OP")
  case "$how" in
    kill)
      if [ "$rc" -ne 137 ]; then
        # Ended before the kill: judged as a run of its own.
        MISSED[$key]=$((${MISSED[$key]:-0} + 1))
        [ "$rc" = 0 ] && [ "$state" != "$new" ] && problems+=" exit 0 but not the new state"
        [ "$rc" != 0 ] && problems+=" exit $rc without a kill"
      else
        KILLS[$key]=$((${KILLS[$key]:-0} + 1))
        [ "$state" = "$old" ] || [ "$state" = "$new" ] || problems+=" neither old nor new"
      fi ;;
    fault|stop)
      [ "$how" = fault ] && FAULTS[$key]=$((${FAULTS[$key]:-0} + 1))
      [ "$how" = stop ] && KILLS[$key]=$((${KILLS[$key]:-0} + 1))
      if [ "$rc" = 0 ]; then
        if [ "$state" != "$new" ]; then problems+=" exit 0 but not the new state"
        elif [ "$how" = fault ] && ! grep -q '^警告' "$ROOT/err" && ! tolerated "${what%% *}" "$call" "$FAULT_FD"; then
          problems+=" exit 0 after $call (not a call the program is meant to go on after)"
        fi
      elif [ "$rc" -ge 1 ] && [ "$rc" -le 9 ] && [ "$rc" != 2 ]; then  # a failure; 2 is a usage error
        [ -s "$ROOT/err" ] || problems+=" exit $rc without a message"
        [ "$state" = "$old" ] || problems+=" failed ($(head -c 200 "$ROOT/err")) but not the old state"
      else
        problems+=" exit $rc: $(head -c 200 "$ROOT/err")"
      fi ;;
  esac
  if [ -n "$problems" ] && known_open "$problems"; then
    KNOWN[$key]=$((${KNOWN[$key]:-0} + 1))
    report "known: $key, $what:$(head -c 160 <<<"$problems")"
    problems=
  fi
  if [ -n "$problems" ]; then
    BAD[$key]=$((${BAD[$key]:-0} + 1))
    total_bad=$((total_bad + 1))
    report "wrong: $key, $what (exit $rc):$problems"
    [ -n "${SOAK_KEEP:-}" ] && { diff "$ROOT/old.state" "$ROOT/last.state" | head -${SOAK_KEEP}; echo "against the new:"; diff "$ROOT/new.state" "$ROOT/last.state" | head -${SOAK_KEEP}; } >&2
  fi
}

# The calls of the undisturbed run that touch the work folder, per kind:
# "kind index" lines, index counted among that kind's calls.
TRACED="write,pwrite64,fsync,fdatasync,rename,link,unlink,openat,ftruncate"
traced_points() {
  awk -v work="$WORK" '
    $2 ~ /^[a-z0-9_]+\(/ {
      kind = substr($2, 1, index($2, "(") - 1); n[kind]++
      # The files of the folder: named by a descriptor or a path argument,
      # not the output that merely prints a path (a write names its file
      # by its descriptor only).
      if (kind == "write" || kind == "pwrite64") { if (index($0, "<" work)) print kind, n[kind] }
      else if (index($0, "<" work) || index($0, "\"" work)) print kind, n[kind]
    }' "$ROOT/trace"
}
# n points spread over a list, all when it is not longer.
sample() {
  local n=$1 lines count k
  mapfile -t lines
  count=${#lines[@]}
  [ "$count" -eq 0 ] && return
  if [ "$count" -le "$n" ]; then printf '%s\n' "${lines[@]}"; return; fi
  for ((k = 0; k < n; k++)); do echo "${lines[$((k * (count - 1) / (n > 1 ? n - 1 : 1)))]}"; done | uniq
}

run_cli() {  # the command's arguments
  "$CLI" --folder "$WORK/prog" --date "$DAY" "$@"
}

soak_op() {  # op
  OP=$1
  local name=${1%%|*} key args call n pid rc start took fault error point
  key="$STORE: $name"
  read -ra args <<<"$(op_args "$1")"
  reset_work
  audit_count_before "$1"
  local old; old=$(fingerprint old)
  strace -f -y -e trace="$TRACED" -o "$ROOT/trace" "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" \
    >/dev/null 2>"$ROOT/err" || { echo "soak: $key fails on its own: $(cat "$ROOT/err")" >&2; total_bad=$((total_bad + 1)); return; }
  "$CLI" --folder "$WORK/prog" companies >/dev/null 2>&1
  local new; new=$(fingerprint new)
  local expected; expected=$(expected_in_new "$1"; invariants)
  if [ -n "$expected" ] && known_open "$expected"; then
    KNOWN[$key]=$((${KNOWN[$key]:-0} + 1))
    report "known: $key, the undisturbed run: $(head -c 160 <<<"$expected")"
  elif [ -n "$expected" ] || [ "$new" = "$old" ]; then
    BAD[$key]=$((${BAD[$key]:-0} + 1)); total_bad=$((total_bad + 1))
    report "wrong: $key, the undisturbed run: ${expected:-changed nothing}"
  fi
  traced_points >"$ROOT/points"
  reset_work
  start=$(date +%s%N)
  run_cli "${args[@]}" >/dev/null 2>&1
  took=$(( ($(date +%s%N) - start) / 1000 ))  # microseconds

  # Killed at the N-th call of each kind that touches the folder.
  for call in ${KILLED_AT//,/ }; do
    for n in $(awk -v c="$call" '$1 == c { print $2 }' "$ROOT/points" | sample "$POINTS"); do
      reset_work
      (strace -f -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
        "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>"$ROOT/err"; exit $?) 2>/dev/null
      judge "$key" "$call #$n killed" kill $? "$old" "$new"
    done
  done
  # Killed at moments spread over its run.
  for ((t = 1; t <= TIMED; t++)); do
    reset_work
    "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>"$ROOT/err" &
    pid=$!
    sleep "$(awk -v us="$took" -v t="$t" -v n="$TIMED" 'BEGIN { printf "%.4f", us * t / (n + 1) / 1e6 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    judge "$key" "killed after $t/$((TIMED + 1)) of its time" kill $? "$old" "$new"
  done
  # One failing call at a time.
  for fault in "${FAULTS_OF[@]}"; do
    call=${fault%%:*} error=${fault#*:}
    for n in $(awk -v c="$call" '$1 == c { print $2 }' "$ROOT/points" | sample "$FAULTS"); do
      reset_work
      strace -f -y -o "$ROOT/faulted" -e trace="openat,$call" -e inject="$call:error=$error:when=$n" \
        "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>"$ROOT/err"
      rc=$?
      point=$(grep -m1 'INJECTED' "$ROOT/faulted" | sed -E 's/^[0-9]+ +//')
      FAULT_FD=$(sed -nE 's/^[a-z0-9_]+\(([0-9]+<[^>]*>).*/\1/p' <<<"$point")
      judge "$key" "$call $error #$n" fault "$rc" "$old" "$new" "$point"
    done
  done
  # On the server: the server stopped, or its postmaster killed, in the middle.
  if [ "$STORE" = server ]; then
    for ((t = 1; t <= SERVER_STOPS; t++)); do
      for how in $SERVER_HOWS; do
        reset_work
        "$CLI" --folder "$WORK/prog" --date "$DAY" "${args[@]}" >/dev/null 2>"$ROOT/err" &
        pid=$!
        sleep "$(awk -v us="$took" -v t="$t" -v n="$SERVER_STOPS" 'BEGIN { printf "%.4f", us * t / (n + 1) / 1e6 }')"
        server_down "$how"
        wait "$pid"; rc=$?
        server_up
        judge "$key" "server $how-stopped after $t/$((SERVER_STOPS + 1))" stop "$rc" "$old" "$new"
      done
    done
  fi
  ROWS+=("$key")
  printf '%-34s kills %4d (ended first %3d)  faults %4d  wrong %d  known %d\n' "$key" "${KILLS[$key]:-0}" \
    "${MISSED[$key]:-0}" "${FAULTS[$key]:-0}" "${BAD[$key]:-0}" "${KNOWN[$key]:-0}" >&2
}

KILLED_AT=$TRACED
FAULTS_OF=("write:ENOSPC" "pwrite64:ENOSPC" "fsync:EIO" "fdatasync:EIO" "rename:EACCES" "link:EPERM" "unlink:EACCES"
           "openat:EACCES" "ftruncate:EIO")
if [ "$MODE" != long ]; then
  KILLED_AT="fsync,rename"
  FAULTS_OF=("rename:EACCES")
fi

# The server's own copy of the base: the folder's companies moved to it.
build_server_base() {
  pg "$ORIGINAL_SERVICE" -c "DROP DATABASE IF EXISTS $WORKDB WITH (FORCE)" -c "DROP DATABASE IF EXISTS $BASEDB WITH (FORCE)" \
    -c "CREATE DATABASE $WORKDB" >/dev/null
  SERVER_BASE=$ROOT/server-base
  rm -rf "$WORK"; cp -a "$BASE" "$WORK"
  "$CLI" --folder "$WORK/prog" --date "$DAY" migrate --to-server "$SOAK_SERVICE" >/dev/null 2>"$ROOT/err" ||
    { echo "soak: moving the base to the server failed: $(cat "$ROOT/err")" >&2; exit 2; }
  # A server asks for a second login's release before a bank file by
  # default; the soak's bank files are its own, written unreleased.
  local c
  for c in 0 1 2; do must cli "$WORK" --company "$c" release-required off; done
  rm -rf "$WORK/prog"/ravarivo?.mdb "$WORK/prog/backup"
  mv "$WORK" "$SERVER_BASE"
  pg "$ORIGINAL_SERVICE" -c "ALTER DATABASE $WORKDB RENAME TO $BASEDB" >/dev/null
}

print_table() {
  echo "store: command                              kills  faults  wrong  known"
  local key
  for key in "${ROWS[@]}"; do
    printf '%-42s %6d %7d %6d %6d\n' "$key" "${KILLS[$key]:-0}" "${FAULTS[$key]:-0}" "${BAD[$key]:-0}" "${KNOWN[$key]:-0}"
  done
}

main_soak() {
  build_base
  local op
  STORE=folder
  for op in "${FOLDER_OPS[@]}"; do
    [[ "${op%%|*}" == *"${SOAK_ONLY:-}"* ]] || continue  # SOAK_ONLY=disk-file runs those alone
    soak_op "$op"
  done
  if [ -n "$SERVER" ]; then
    build_server_base
    BASE=$SERVER_BASE
    STORE=server
    for op in "${SERVER_OPS[@]}"; do
      [[ "${op%%|*}" == *"${SOAK_ONLY:-}"* ]] || continue
      # The short run: the server's own commands once each kind of change.
      [ "$MODE" = long ] || [[ "${op%%|*}" =~ ^(set-company|disk-file|migrate) ]] || continue
      soak_op "$op"
    done
  else
    echo "soak: no test server (run through scripts/with-test-server.sh): the server's commands are left out" >&2
  fi
  print_table
  local kills=0 faults=0 known=0 key
  for key in "${ROWS[@]}"; do
    kills=$((kills + ${KILLS[$key]:-0})); faults=$((faults + ${FAULTS[$key]:-0})); known=$((known + ${KNOWN[$key]:-0}))
  done
  echo "kills $kills, faults $faults, wrong $total_bad, known $known"
  [ "$total_bad" -eq 0 ]
}

# --- the self-test ------------------------------------------------------------
# Each wrapper runs the real batch tool and then breaks what it did the way
# a faulty build would; the judge must find each.
write_wrapper() {  # name, what it does after the real run
  cat >"$ROOT/$1" <<WRAP
#!/usr/bin/env bash
real=$REAL_CLI
folder=\$2
$2
WRAP
  chmod +x "$ROOT/$1"
}

self_test() {
  local caught=0 total=0 line
  write_wrapper registry-in-place '
if [ "$5" = set-company ]; then
  set -e
  "$real" "$@"
  # The registry written over in place, a piece at a time.
  ini=$folder/ravarivo.ini; cp "$ini" "$ini.new-content"
  : >"$ini"
  dd if="$ini.new-content" of="$ini" bs=16 conv=notrunc status=none oflag=append
  rm -f "$ini.new-content"
  exit 0
fi
exec "$real" "$@"'
  write_wrapper audit-dropped '
"$real" "$@" || exit
[ "$5" = set-company ] && sqlite3 "$folder/ravarivo1.mdb" "DELETE FROM audit WHERE au_id = (SELECT max(au_id) FROM audit)"
exit 0'
  write_wrapper bank-file-without-record '
"$real" "$@" || exit
if [ "$7" = disk-file ]; then
  sqlite3 "$folder/ravarivo0.mdb" "DELETE FROM diskfile_record WHERE dr_log = (SELECT max(dl_id) FROM diskfile_log);
                                   DELETE FROM diskfile_log WHERE dl_id = (SELECT max(dl_id) FROM diskfile_log)"
fi
exit 0'
  write_wrapper restore-skips-a-company '
if [ "$5" = restore ]; then
  cp -p "$folder/ravarivo1.mdb" "$folder/.skipped"
  "$real" "$@" || { rm -f "$folder/.skipped"; exit 1; }
  mv "$folder/.skipped" "$folder/ravarivo1.mdb"
  exit 0
fi
exec "$real" "$@"'
  write_wrapper backup-before-dropped '
"$real" "$@" || exit
if [ "$7" = cut-off ]; then
  grep -l "\"kind\": \"automatic\"" "$folder"/backup/*/backup.json | xargs -r -n1 dirname | xargs -r rm -rf
fi
exit 0'
  local cases=("registry-in-place|set-company" "audit-dropped|set-company" "bank-file-without-record|disk-file current"
               "restore-skips-a-company|restore" "backup-before-dropped|cut-off")
  POINTS=40 TIMED=0 FAULTS=0
  KILLED_AT=write FAULTS_OF=()
  build_base
  STORE=folder
  SERVER=
  echo "broken build                   command              wrong  caught"
  for line in "${cases[@]}"; do
    local wrapper=${line%%|*} command=${line#*|} op
    for op in "${FOLDER_OPS[@]}"; do [ "${op%%|*}" = "$command" ] && break; done
    CLI=$ROOT/$wrapper
    local before=$total_bad
    soak_op "$op" 2>"$ROOT/self-$wrapper.log"
    local found=$((total_bad - before))
    total=$((total + 1))
    [ "$found" -gt 0 ] && caught=$((caught + 1))
    printf '%-30s %-20s %5d  %s\n' "$wrapper" "$command" "$found" "$([ "$found" -gt 0 ] && echo yes || echo NO)"
  done
  CLI=$REAL_CLI
  echo "caught $caught of $total"
  [ "$caught" -eq "$total" ]
}

if [ "$MODE" = self ]; then self_test; else main_soak; fi
