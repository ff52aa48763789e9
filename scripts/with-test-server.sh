#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL server for the tests: a new
# cluster in a temporary folder, reached only through a Unix socket in that
# folder, with a libpq service file and a password file made for this run.
# The command sees PGSERVICEFILE, PGPASSFILE and RAVARIVO_TEST_SERVER (the
# service name); the server is stopped and its folder removed when the
# command ends, also when it fails or is interrupted.
set -euo pipefail

service=ravarivo_test
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
  echo "with-test-server: PostgreSQL is not installed (bash scripts/setup.sh installs it)" >&2
  exit 1
fi

# The server refuses to run as root: it then runs as the postgres system
# user, which the package creates (made here when it is missing).
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  as_server=(runuser -u postgres --)
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/ravarivo-pg.XXXXXX")
chmod 755 "$dir"
stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

started=$(date +%s%N)
# A fresh password for every run; it goes to the server and to libpq
# through files only, never on a command line.
password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
mkdir "$dir/server"
printf '%s\n' "$password" > "$dir/server/password"
if [ ${#as_server[@]} -gt 0 ]; then chown -R postgres: "$dir"; fi
chmod 700 "$dir/server"
"${as_server[@]}" "$bin/initdb" -D "$dir/data" -U ravarivo --pwfile="$dir/server/password" \
  --auth=scram-sha-256 -E UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 \
  || { cat "$dir/initdb.log" >&2; exit 1; }
rm -f "$dir/server/password"
"${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server/log" -w -t 60 \
  -o "-c listen_addresses= -c unix_socket_directories=$dir -c fsync=off -c max_connections=100" start \
  >/dev/null || { cat "$dir/server/log" >&2; exit 1; }

cat > "$dir/pg_service.conf" <<CONF
[$service]
host=$dir
dbname=postgres
user=ravarivo
CONF
(umask 077; printf '%s:*:*:ravarivo:%s\n' "$dir" "$password" > "$dir/pgpass")
unset password
echo "test server ready in $((($(date +%s%N) - started) / 1000000)) ms" >&2

export PGSERVICEFILE="$dir/pg_service.conf" PGPASSFILE="$dir/pgpass" RAVARIVO_TEST_SERVER="$service"
"$@"
