#!/usr/bin/env bash
# Many clerks at once: 1, 2, 4, 8 and 16 batch-tool processes, each doing
# rounds of writes on one company, on a folder and on a PostgreSQL server
# (its own throw-away one, scripts/with-test-server.sh). Prints the runs a
# second and the failures for each, then checks what was stored: every
# number unique, every amount there.
#   bash scripts/bench-clerks.sh [--rounds 8] [--clerks "1 2 4 8 16"]
# Two kinds of round: "mixed" (new-file, add-entry to it, copy-file of a
# history file, cut-off of that copy) and "add-entry" (every clerk adds to
# one shared file).
# BENCH_BUILD names the build folder (default build-bench, Release).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${RAVARIVO_TEST_SERVER:-}" ]; then
  exec bash scripts/with-test-server.sh bash "$0" "$@"
fi
rounds=8
clerks="1 2 4 8 16"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift ;;
    --clerks) clerks=$2; shift ;;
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
cli=$(cd $build && pwd)/src/app/ravarivo-cli
makedata=$(cd $build && pwd)/bench/bench_makedata
day=2026-12-25
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

services=$PGSERVICEFILE
made=0
company() {  # store -> a fresh company folder in $folder with 20 employees, one run in history and an open file
  made=$((made + 1))
  folder=$work/$1-$made
  "$cli" --folder "$folder" init --name 基準公司 >/dev/null
  "$makedata" "$folder" 20 1 >"$folder/.fileno"
  if [ "$1" = server ]; then
    # A server takes one program folder's companies: a database for each.
    PGSERVICEFILE=$services psql -X -q "service=$RAVARIVO_TEST_SERVER" -c "CREATE DATABASE bench_$made"
    sed -e "s|^dbname=.*|dbname=bench_$made|" "$services" >"$work/service.$made"
    export PGSERVICEFILE=$work/service.$made
    "$cli" --folder "$folder" migrate --to-server "$RAVARIVO_TEST_SERVER" >/dev/null
  fi
}
run() {  # folder log args...: one call; a failure is logged, never fatal
  local folder=$1 log=$2; shift 2
  if ! "$cli" --folder "$folder" --date $day "$@" >>"$log.out" 2>>"$log.err"; then
    echo "$*" >>"$log.failed"
  fi
}
clerk() {  # kind folder log history shared
  local kind=$1 folder=$2 log=$3 history=$4 shared=$5 r own copy
  for ((r = 0; r < rounds; r++)); do
    if [ "$kind" = add-entry ]; then
      run "$folder" "$log" add-entry "$shared" E000001 7 m
      continue
    fi
    own=$("$cli" --folder "$folder" --date $day new-file 新薪資 月薪資 2>>"$log.err") || { echo new-file >>"$log.failed"; continue; }
    run "$folder" "$log" add-entry "$own" E000002 7 m
    copy=$("$cli" --folder "$folder" --date $day copy-file --history "$history" --desc 副本 2>>"$log.err") \
      || { echo copy-file >>"$log.failed"; continue; }
    run "$folder" "$log" cut-off "$copy"
  done
}
q() {  # store folder sql -> rows
  if [ "$1" = server ]; then
    local schema
    schema=$(psql -X -A -t -q "service=$RAVARIVO_TEST_SERVER" \
               -c "SELECT table_schema FROM information_schema.tables WHERE table_name = 'mfile'")
    psql -X -A -t -q "service=$RAVARIVO_TEST_SERVER options=-csearch_path=\"$schema\"" -c "$3"
  else
    sqlite3 "$2/ravarivo0.mdb" "$3"
  fi
}

printf '%-8s %-9s %6s %6s %8s %8s  %s\n' store kind clerks calls "runs/s" failures check
for store in folder server; do
  for kind in mixed add-entry; do
    for c in $clerks; do
      company $store
      shared=$(cat "$folder/.fileno")
      history=$(q $store "$folder" "SELECT min(hf_fileno) FROM hfile")
      rm -f "$work"/log.*
      start=$(date +%s%N)
      for ((i = 0; i < c; i++)); do clerk $kind "$folder" "$work/log.$i" "$history" "$shared" & done
      wait
      ms=$(( ($(date +%s%N) - start) / 1000000 ))
      if [ "$kind" = add-entry ]; then calls=$(( c * rounds )); else calls=$(( c * rounds * 4 )); fi
      failures=$( (cat "$work"/log.*.failed 2>/dev/null || true) | wc -l)
      # expected: add-entry 20 + c*rounds entries and numbers, c*rounds added;
      # mixed 1 + c*rounds open files, c*rounds history files of the day
      if [ "$kind" = add-entry ]; then
        check=$(q $store "$folder" "SELECT count(*) || ' entries, ' || count(DISTINCT mf_seqno) || ' numbers, '
                 || sum(CASE WHEN mf_id = 'E000001' AND mf_amt = 7 THEN 1 ELSE 0 END) || ' added'
                 FROM mfile WHERE mf_fileno = '$shared'")
      else
        check=$(q $store "$folder" "SELECT (SELECT count(DISTINCT mf_fileno) || ' open files, ' || count(*) || ' entries' FROM mfile)
                 || '; ' || (SELECT count(DISTINCT hf_fileno) || ' history files, ' || count(*) || ' rows'
                 FROM hfile WHERE hf_date = '$day')")
      fi
      printf '%-8s %-9s %6s %6s %8s %8s  %s\n' $store $kind $c $calls \
        "$(awk "BEGIN {printf \"%.1f\", $calls * 1000 / $ms}")" "$failures" "$check"
      if [ "$failures" -gt 0 ]; then sort "$work"/log.*.err | uniq -c | sort -rn | head -3 | sed 's/^/    /'; fi
    done
  done
done
