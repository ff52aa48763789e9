#!/usr/bin/env bash
# The server at distance: each batch-tool command on a company kept on a
# PostgreSQL server, counted through a loopback proxy (connections and
# round trips) and timed over a link with a 5 ms round trip (a delaying
# proxy), beside psql running the least statements for the same work over
# the same link. Runs its own throw-away server (scripts/with-test-server.sh).
#   bash scripts/bench-server.sh [--sizes "100 1000"] [--delay-ms 5]
# BENCH_BUILD names the build folder (default build-bench, Release).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${RAVARIVO_TEST_SERVER:-}" ]; then
  exec bash scripts/with-test-server.sh bash "$0" "$@"
fi
root=$PWD
sizes="100 1000"
delay=5
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift ;;
    --delay-ms) delay=$2; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
build=${BENCH_BUILD:-build-bench}
if [ ! -f $build/CMakeCache.txt ]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVARIVO_BENCH=ON >/dev/null
fi
cmake --build $build --parallel 4 --target ravarivo-cli bench_makedata >"$build/bench-build.log" 2>&1 \
  || { cat "$build/bench-build.log" >&2; exit 1; }
build=$(cd $build && pwd)
cli=$build/src/app/ravarivo-cli
day=2026-12-25

work=$(mktemp -d)
proxies=()
trap 'for p in "${proxies[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# The test server's socket, and libpq files naming the same service
# through each proxy (the password file gains the loopback host).
host=$(awk -F= '$1 == "host" {print $2}' "$PGSERVICEFILE")
socket=$host/.s.PGSQL.5432
(umask 077; awk -F: -v OFS=: '{print; $1 = "127.0.0.1"; $2 = "*"; print}' "$PGPASSFILE" >"$work/pgpass")
export PGPASSFILE=$work/pgpass
port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
service_via() {  # port database -> a service file with $RAVARIVO_TEST_SERVER on that database through that port
  sed -e "s|^host=.*|host=127.0.0.1\nport=$1|" -e "s|^dbname=.*|dbname=$2|" "$PGSERVICEFILE" >"$work/service.$1.$2"
  echo "$work/service.$1.$2"
}
start_proxy() {  # port stats [delay]
  python3 "$root/bench/pgproxy.py" "$socket" "$1" "$2" --delay-ms "${3:-0}" &
  proxies+=($!)
  for _ in $(seq 50); do [ -s "$2" ] && return; sleep 0.1; done
  echo "the proxy did not start" >&2; exit 1
}
count_port=$(port); far_port=$(port)
start_proxy "$count_port" "$work/count"
start_proxy "$far_port" "$work/far" "$delay"

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
settled() {  # stats file -> its figures once every connection of the last command closed
  local before after
  after=$(cat "$1")
  for _ in $(seq 20); do sleep 0.1; before=$after; after=$(cat "$1"); [ "$before" = "$after" ] && break; done
  echo "$after"
}
# measure NAME CLI-ARGS...: counted, then timed over the far link; @COPY@
# names the first copy on the counted link and the second on the far one
measure() {
  local name=$1; shift
  local before after start far_ms
  before=$(settled "$work/count")
  PGSERVICEFILE=$counted "$cli" --folder "$folder" --date $day "${@//@COPY@/$c1}" >"$work/out" 2>"$work/err" \
    || { echo "$name: $(cat "$work/err")" >&2; return 1; }
  after=$(settled "$work/count")
  start=$(date +%s%N)
  PGSERVICEFILE=$far "$cli" --folder "$folder" --date $day "${@//@COPY@/$c2}" >"$work/out" 2>"$work/err" \
    || { echo "$name (far): $(cat "$work/err")" >&2; return 1; }
  far_ms=$(ms_since "$start")
  printf '%-28s %6s %8s %8s' "$name" "$(( ${after% *} - ${before% *} ))" \
    "$(( ${after#* } - ${before#* } ))" "$far_ms"
}
# beside SQL: psql running the least statements over the far link, one session
beside() {
  local start psql_ms
  start=$(date +%s%N)
  PGSERVICEFILE=$far psql -X -q -v ON_ERROR_STOP=1 "service=$RAVARIVO_TEST_SERVER options=-csearch_path=\"$schema\"" \
    -c "$1" >/dev/null
  psql_ms=$(ms_since "$start")
  printf ' %8s %7s\n' "$psql_ms" "$(awk "BEGIN {printf \"%.2f\", $far_ms_last / $psql_ms}")"
}

printf '%-28s %6s %8s %8s %8s %7s\n' command conns "round tr" "5ms ms" "psql ms" ratio
for n in $sizes; do
  # A server takes one program folder's companies: a database for each size.
  psql -X -q "service=$RAVARIVO_TEST_SERVER" -c "CREATE DATABASE bench_$n"
  counted=$(service_via "$count_port" bench_$n); far=$(service_via "$far_port" bench_$n)
  folder=$work/company-$n
  "$cli" --folder "$folder" init --name 基準公司 >/dev/null
  "$build/bench/bench_makedata" "$folder" "$n" 3 >"$folder/.fileno"
  fileno=$(cat "$folder/.fileno")
  mkdir -p "$folder/list"
  "$cli" --folder "$folder" export-employees "$folder/list" >/dev/null
  schemas() { PGSERVICEFILE=$counted psql -X -A -t -q "service=$RAVARIVO_TEST_SERVER" \
                -c "SELECT table_schema FROM information_schema.tables WHERE table_name = 'mfile'" | sort; }
  schemas >"$work/schemas.before"
  PGSERVICEFILE=$counted "$cli" --folder "$folder" migrate --to-server "$RAVARIVO_TEST_SERVER" >/dev/null
  schema=$(schemas | comm -13 "$work/schemas.before" -)
  # The bank file of a run not released is refused; the benchmark writes its own copies.
  PGSERVICEFILE=$counted "$cli" --folder "$folder" release-required off >/dev/null
  echo "--- $n employees, open file $fileno, schema $schema"
  # two copies to cut off and to write, one for each link
  c1=$(PGSERVICEFILE=$counted "$cli" --folder "$folder" --date $day copy-file "$fileno" --desc 副本 2>/dev/null | tail -1)
  c2=$(PGSERVICEFILE=$counted "$cli" --folder "$folder" --date $day copy-file "$fileno" --desc 副本 2>/dev/null | tail -1)
  row() { far_ms_last=$(echo "$line" | awk '{print $NF}'); printf '%s' "$line"; beside "$1"; }
  line=$(measure "files $n" files); row "SELECT mf_fileno, mf_description FROM mfile GROUP BY 1, 2 ORDER BY 1"
  line=$(measure "entries $n" entries "$fileno")
  row "SELECT mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo FROM mfile LEFT JOIN employee ON mf_id = em_id WHERE mf_fileno = '$fileno' ORDER BY mf_id, mf_seqno; SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = '$fileno'"
  line=$(measure "new-file $n" new-file 新薪資 月薪資)
  row "BEGIN; INSERT INTO mfile SELECT lpad(CAST(row_number() OVER (ORDER BY em_id) AS TEXT), 5, '0'), em_id, 0, 'm', '2612259999', 'd' FROM employee; ROLLBACK"
  line=$(measure "copy-file $n" copy-file "$fileno" --desc 副本)
  row "BEGIN; INSERT INTO mfile SELECT mf_seqno, mf_id, mf_amt, mf_memo, '2612259998', mf_description FROM mfile WHERE mf_fileno = '$fileno'; ROLLBACK"
  line=$(measure "add-entry $n" add-entry "$fileno" E000001 100 m)
  row "INSERT INTO mfile SELECT '99999', 'E000001', 100, 'm', '$fileno', 'd'; DELETE FROM mfile WHERE mf_seqno = '99999'"
  line=$(measure "import-employees $n" import-employees "$folder/list/EmpData.csv")
  row "BEGIN; DELETE FROM employee; INSERT INTO employee SELECT 'X' || g, 'n', '1234567893' FROM generate_series(1, $n) g; ROLLBACK"
  line=$(measure "history $n" history 2026/1/1 2026/12/31)
  row "SELECT hf_date, hf_fileno, hf_description, sum(hf_amt) FROM hfile GROUP BY 1, 2, 3 ORDER BY 1"
  # disk-file and cut-off act on a copy of their own on each link
  line=$(measure "disk-file $n" disk-file --current @COPY@ --out "$work/bank-$n-@COPY@" --again)
  row "SELECT em_acno, mf_amt, mf_memo FROM mfile JOIN employee ON mf_id = em_id WHERE mf_fileno = '$c1' ORDER BY mf_id, mf_seqno"
  line=$(measure "cut-off $n" cut-off @COPY@)
  row "BEGIN; INSERT INTO hfile SELECT '$day', '2612259997', mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo, mf_description FROM mfile LEFT JOIN employee ON mf_id = em_id WHERE mf_fileno = '$fileno' AND mf_amt <> 0; DELETE FROM mfile WHERE mf_fileno = '$fileno' AND mf_fileno = ''; ROLLBACK"
done
