#!/usr/bin/env bash
# The benchmark: the batch tool against the sqlite3 shell doing the same work
# on an identical copy, and the main window offscreen. See the README.
#   bash scripts/bench.sh [--quick] [--reps N] [--outputs DIR] [--cli PATH]
# --quick     1,000 employees and 10 closed runs instead of 10,000 and 100
# --reps N    repetitions of each pair (default 5), alternating program and shell
# --outputs   keeps every command's output there (listings, bank files, PDFs
#             as text) so two builds can be compared byte for byte
# --cli PATH  times another build of ravarivo-cli on the same data
# --data DIR  the data set's folder (default: inside the build folder; made
#             when it is missing)
# BENCH_BUILD names the build folder (default build-bench, Release).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

employees=10000
runs=100
reps=5
outputs=""
cli=""
data=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) employees=1000; runs=10 ;;
    --reps) reps=$2; shift ;;
    --outputs) outputs=$2; shift ;;
    --cli) cli=$2; shift ;;
    --data) data=$2; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
big=99999

for tool in sqlite3 pdftotext /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/setup.sh first" >&2; exit 1; }
done
build=${BENCH_BUILD:-build-bench}
if [ ! -f $build/CMakeCache.txt ]; then
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVARIVO_BENCH=ON >/dev/null
fi
if ! cmake --build $build --parallel 6 --target ravarivo-cli bench_makedata bench_window bench_pdffloor bench_review \
     >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log" >&2
  exit 1
fi
build=$(cd $build && pwd)
cli=${cli:-$build/src/app/ravarivo-cli}
bin=$build/bench
sql=$root/bench/sql
day=2026-12-25
stamp=261225
next=261226

# The data set, made once per size with the program itself.
data=${data:-$build/data-$employees-$runs}
make_company() {  # folder employees runs -> the open file's number in folder/.fileno
  local folder=$1
  rm -rf "$folder"
  "$build/src/app/ravarivo-cli" --folder "$folder" init --name 基準公司 >/dev/null
  "$bin/bench_makedata" "$folder" "$2" "$3" >"$folder/.fileno"
  mkdir -p "$folder/list"
  "$build/src/app/ravarivo-cli" --folder "$folder" export-employees "$folder/list" >/dev/null
  sqlite3 -tabs "$folder/ravarivo0.mdb" "SELECT em_id, em_name, em_acno FROM employee" >"$folder/.employees.tsv"
}
if [ ! -f "$data/done" ]; then
  echo "making the data set in $data ..." >&2
  mkdir -p "$data"
  make_company "$data/n" $employees $runs
  make_company "$data/big" $big 0
  touch "$data/done"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$outputs" ]; then mkdir -p "$outputs"; fi

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# timed OUT MEM CMD...: runs CMD with its output in OUT, appends ms to $work/t, peak kB to MEM
timed() {
  local out=$1 mem=$2; shift 2
  local start; start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/mem" "$@" >"$out" 2>"$work/err" || { cat "$work/err" >&2; return 1; }
  ms_since "$start" >>"$work/t"
  cat "$work/mem" >>"$mem"
}

shell_sql() {  # file -> the statement text with this run's values
  sed -e "s|@STAMP@|$stamp|g" -e "s|@STAMPNEXT@|$next|g" -e "s|@DATE@|$day|g" \
      -e "s|@FILENO@|$fileno|g" -e "s|@LIST@|$list|g" -e "s|@OUT@|$work/shell.out|g" \
      -e "s|@FROM@|$from|g" -e "s|@TO@|$to|g" -e "s|@BACKUP@|$work/shell-backup.mdb|g" \
      -e "s|@SHEET@|$work/sheet.csv|g" "$sql/$1"
}

same_tables() {  # the program's and the shell's copy hold the same rows
  local t
  for t in employee mfile hfile; do
    if ! cmp -s <(sqlite3 "$1" "SELECT * FROM $t" | sort | md5sum) \
                <(sqlite3 "$2" "SELECT * FROM $t" | sort | md5sum); then
      echo "differ in $t"; return
    fi
  done
  echo "same tables"
}

# Two yardsticks beside the program: the same statements it sent (captured
# with RAVARIVO_SQL_TRACE, replayed by the shell: the ratio is the
# program's own overhead) and the least SQL for the same work (bench/sql:
# the ratio is how far from the engine's limit it is).
printf '%-34s %9s %9s %6s %9s %6s %8s %8s  %s\n' work "prog ms" "same ms" ratio "best ms" ratio "prog MB" "shell MB" check
ratio() { if [ "$2" != - ] && [ "$2" != 0 ]; then awk "BEGIN {printf \"%.2f\", $1 / $2}"; else echo -; fi; }
row() {  # name prog_ms same_ms best_ms prog_kB shell_kB check
  local smb=-
  if [ "$6" != - ]; then smb=$(( $6 / 1024 )); fi
  printf '%-34s %9s %9s %6s %9s %6s %8s %8s  %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4" "$(ratio "$2" "$4")" \
    $(( $5 / 1024 )) "$smb" "$7"
}

fresh() {  # src: the program's folder and the two shells' copies, flushed
  rm -rf "$work/prog"; cp -r "$1" "$work/prog"
  cp "$1/ravarivo0.mdb" "$work/shell.mdb"; cp "$1/ravarivo0.mdb" "$work/same.mdb"; sync
}

# pair NAME FOLDER MODIFIES SQLFILE CLI-ARGS...: the program and both
# yardsticks in turn (each goes first in turn), each on a fresh copy when
# the command changes the database.
pair() {
  local name=$1 src=$2 modifies=$3 sqlfile=$4; shift 4
  local p=() s=() r=() pm="$work/pm" sm="$work/sm" check=- i k
  : >"$pm"; : >"$sm"
  # The copies are flushed before anything is timed: otherwise the first
  # commit after them pays for writing them out.
  fresh "$src"
  shell_sql "$sqlfile" >"$work/stmt.sql"
  rm -f "$work/same.sql"
  RAVARIVO_SQL_TRACE=$work/same.sql "$cli" --folder "$work/prog" --date $day "${@//@WORK@/$work}" >/dev/null
  # The automatic backup's copy goes where the replay can write it.
  sed -i -E "s|^VACUUM INTO '[^']*'|VACUUM INTO '$work/same-backup.mdb'|" "$work/same.sql"
  rm -f "$work/out" "$work/out.pdf"
  fresh "$src"
  for ((i = 1; i <= reps; i++)); do
    if [ "$modifies" = yes ] && [ $i -gt 1 ]; then fresh "$src"; fi
    for k in 0 1 2; do
      rm -f "$work/shell-backup.mdb" "$work/same-backup.mdb"
      case $(( (i + k) % 3 )) in
        0) : >"$work/t"
           timed "$work/prog.out" "$pm" "$cli" --folder "$work/prog" --date $day "${@//@WORK@/$work}"
           p+=("$(cat "$work/t")") ;;
        1) : >"$work/t"
           timed "$work/shell.stdout" "$sm" sqlite3 "$work/shell.mdb" ".read $work/stmt.sql"
           s+=("$(cat "$work/t")") ;;
        2) : >"$work/t"
           timed "$work/same.stdout" /dev/null sqlite3 "$work/same.mdb" ".read $work/same.sql"
           r+=("$(cat "$work/t")") ;;
      esac
    done
    if [ $i -eq 1 ] && [ "$modifies" = yes ]; then
      check=$(same_tables "$work/prog/ravarivo0.mdb" "$work/shell.mdb")
      [ "$(same_tables "$work/prog/ravarivo0.mdb" "$work/same.mdb")" = "same tables" ] || check="$check; replay differs"
    fi
    if [ $i -eq 1 ] && [ -n "$outputs" ]; then
      cp "$work/prog.out" "$outputs/$name.out"
      if [ -f "$work/out" ]; then cp "$work/out" "$outputs/$name.file"; rm -f "$work/out"; fi
      if [ -f "$work/out.pdf" ]; then pdftotext -layout "$work/out.pdf" "$outputs/$name.txt"; fi
      if [ "$modifies" = yes ]; then
        for t in employee mfile hfile; do
          sqlite3 "$work/prog/ravarivo0.mdb" "SELECT * FROM $t ORDER BY rowid" | md5sum >>"$outputs/$name.tables"
        done
      fi
    fi
    rm -f "$work/out" "$work/out.pdf"
  done
  row "$name" "$(printf '%s\n' "${p[@]}" | median)" "$(printf '%s\n' "${r[@]}" | median)" \
      "$(printf '%s\n' "${s[@]}" | median)" "$(sort -n "$pm" | tail -1)" "$(sort -n "$sm" | tail -1)" "$check"
  rm -rf "$work/prog" "$work/shell.mdb" "$work/same.mdb"
}

for size in n big; do
  folder=$data/$size
  fileno=$(cat "$folder/.fileno")
  list=$folder/.employees.tsv
  n=$(sqlite3 "$folder/ravarivo0.mdb" "SELECT count(*) FROM employee")
  from=2026-11-01; to=2026-11-30
  echo "--- $n employees, $(sqlite3 "$folder/ravarivo0.mdb" "SELECT count(*) FROM hfile") history rows, open file $fileno"
  pair "start (files) $n" "$folder" no files.sql files
  pair "new-file $n" "$folder" yes new-file.sql new-file 新薪資 月薪資
  pair "copy-file $n" "$folder" yes copy-file.sql copy-file "$fileno" --desc 副本
  pair "cut-off $n" "$folder" yes cut-off.sql cut-off --force "$fileno"
  pair "import-employees $n" "$folder" yes import-employees.sql import-employees "$folder/list/EmpData.csv"
  pair "disk-file $n" "$folder" yes disk-file.sql disk-file --current "$fileno" --out @WORK@/out
  pair "set-entry $n" "$folder" yes set-entry.sql set-entry "$fileno" 00001 --amount 12345
  # The client's sheet: every entry of the open file with a new amount.
  { printf '員工編號,金額\n'
    sqlite3 -csv "$folder/ravarivo0.mdb" "SELECT mf_id, mf_amt + 100 FROM mfile WHERE mf_fileno = '$fileno' ORDER BY mf_seqno"
  } >"$work/sheet.csv"
  pair "import-amounts $n" "$folder" yes import-amounts.sql import-amounts "$fileno" @WORK@/sheet.csv
  pair "entries $n" "$folder" no entries.sql entries "$fileno"
  pair "register --pdf $n" "$folder" no register.sql register --current "$fileno" --pdf @WORK@/out.pdf
  if [ "$size" = n ]; then
    pair "history one month" "$folder" no history.sql history 2026/11/1 2026/11/30
    from=1990-01-01; to=2026-12-31
    pair "history whole range" "$folder" no history.sql history 1990/1/1 2026/12/31
    pair "history-files" "$folder" no history-files.sql history-files
  fi
  if [ "$size" = n ]; then
    # The review before the bank file: last month's run written to the
    # bank, then one amount in a hundred five times what it was.
    rm -rf "$work/review" "$work/review-last"; cp -r "$folder" "$work/review"
    last=$(sqlite3 "$work/review/ravarivo0.mdb" "SELECT max(hf_fileno) FROM hfile")
    "$cli" --folder "$work/review" --date $day disk-file --history "$last" --out "$work/review-last" --again --reviewed >/dev/null
    sqlite3 "$work/review/ravarivo0.mdb" "UPDATE mfile SET mf_amt = mf_amt * 5 WHERE mf_fileno = '$fileno' AND CAST(mf_seqno AS INTEGER) % 100 = 0"
    "$bin/bench_review" "$work/review" "$fileno" "$reps" >"$work/review.out"
    row "review of $n entries" "$(awk -F'\t' '$1 == "review" {print $2}' "$work/review.out")" - - 0 - \
        "$(awk -F'\t' '$1 == "remarks" {print $2}' "$work/review.out") remarks, median of $reps"
    rm -rf "$work/review" "$work/review-last"
  fi
  # The register's floor: a bare QPdfWriter loop over the same lines.
  : >"$work/t"; : >"$work/fm"
  for ((i = 1; i <= reps; i++)); do
    timed /dev/null "$work/fm" "$bin/bench_pdffloor" "$folder" "$fileno" "$work/floor.pdf"
  done
  row "  QPdfWriter floor $n" "$(median <"$work/t")" - - "$(sort -n "$work/fm" | tail -1)" - -
done

# The window, offscreen: median of the repetitions, peak memory of the largest.
window() {  # name folder scenario fileno key
  local i values=() mem=0 line
  for ((i = 1; i <= reps; i++)); do
    "$bin/bench_window" "$2" "$3" "$4" >"$work/w" 2>/dev/null
    values+=("$(awk -F'\t' -v k="$5" '$1 == k {print $2}' "$work/w")")
    line=$(awk -F'\t' '$1 == "peak-kB" {print $2}' "$work/w")
    [ "$line" -gt "$mem" ] && mem=$line
  done
  row "$1" "$(printf '%s\n' "${values[@]}" | median)" - - "$mem" - -
}
echo "--- the window (offscreen)"
n_file=$(cat "$data/n/.fileno"); big_file=$(cat "$data/big/.fileno")
window "file dialog opens" "$data/n" file-dialog "" file-dialog
window "grid shows $employees entries" "$data/n" grid "$n_file" grid
window "grid shows $big entries" "$data/big" grid "$big_file" grid
for f in n big; do
  fileno=$(cat "$data/$f/.fileno")
  rm -rf "$work/edit"; cp -r "$data/$f" "$work/edit"
  "$bin/bench_window" "$work/edit" edit "$fileno" >"$work/w" 2>/dev/null
  e=$(awk -F'\t' '$1 == "edit-to-total" {print $2}' "$work/w")
  u=$(awk -F'\t' '$1 == "update-and-commit" {print $2}' "$work/w")
  m=$(awk -F'\t' '$1 == "peak-kB" {print $2}' "$work/w")
  row "edit to new total ($f)" "$e" "$u" - "$m" - "the same column: the bare UPDATE and its commit"
done
window "history mode, one month" "$data/n" history-month "" history-month
window "history mode, whole range" "$data/n" history-all "" history-all
