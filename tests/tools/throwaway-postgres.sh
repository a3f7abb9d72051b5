#!/usr/bin/env bash
# A PostgreSQL server of its own for the server tests and the load test: a new cluster in a
# temporary folder, reached only through a socket in that folder (no TCP port, so no clash
# with any other server on the machine), removed again by `stop`.
#
#   throwaway-postgres.sh start STATE_DIR [--durable]
#   throwaway-postgres.sh stop STATE_DIR
#
# `start` writes STATE_DIR/host and STATE_DIR/port (the socket folder and the port number in
# its name) once the server takes connections, or STATE_DIR/unavailable with the reason
# when PostgreSQL cannot be started here; it exits 0 in both cases, so that the tests that
# need it can skip with that reason. Without --durable the server does not wait for the
# disk (fsync off): right for tests, wrong for figures.
#
# initdb and pg_ctl refuse to run as root; as root they run as the unprivileged `postgres`
# user that the Debian package makes.
set -uo pipefail

cmd=${1:-}
state=${2:-}
durable=${3:-}
if [ -z "$cmd" ] || [ -z "$state" ]; then
  echo "usage: $0 start|stop STATE_DIR [--durable]" >&2
  exit 2
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  [ -f "$state/dir" ] || return 0
  local dir bin
  dir=$(cat "$state/dir")
  bin=$(cat "$state/bin" 2>/dev/null || true)
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in
    */korvane-postgres-*) rm -rf "$dir" ;;
  esac
  rm -f "$state/dir" "$state/bin" "$state/host" "$state/port" "$state/unavailable"
}

unavailable() {
  echo "throwaway-postgres: $1" >&2
  mkdir -p "$state"
  echo "$1" >"$state/unavailable"
  exit 0
}

case "$cmd" in
  stop)
    stop_cluster
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: $0 start|stop STATE_DIR [--durable]" >&2
    exit 2
    ;;
esac

mkdir -p "$state"
stop_cluster  # what a run that was killed left behind

bin=""
for candidate in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
    bin=$candidate
    break
  fi
done
if [ -z "$bin" ] && command -v initdb >/dev/null 2>&1; then
  bin=$(dirname "$(command -v initdb)")
fi
[ -n "$bin" ] || unavailable "PostgreSQL is not installed (no initdb); scripts/setup installs it"
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || unavailable "running as root and there is no postgres user to run PostgreSQL as"
  command -v runuser >/dev/null 2>&1 || unavailable "running as root and runuser is missing"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-postgres-XXXXXX") || unavailable "cannot make a temporary folder"
echo "$dir" >"$state/dir"
echo "$bin" >"$state/bin"
mkdir -p "$dir/data" "$dir/socket"
chmod 755 "$dir"
[ "$(id -u)" -eq 0 ] && chown -R postgres: "$dir"

if ! as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C -N >"$dir/initdb.log" 2>&1; then
  reason="initdb failed: $(tail -n 3 "$dir/initdb.log" | tr '\n' ' ')"
  stop_cluster
  unavailable "$reason"
fi

port=5432
settings="-c listen_addresses='' -k $dir/socket -p $port -c max_connections=200"
[ "$durable" = "--durable" ] || settings="$settings -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -o "$settings" -w -t 30 start >/dev/null 2>&1; then
  reason="the server did not start: $(tail -n 3 "$dir/server.log" 2>/dev/null | tr '\n' ' ')"
  stop_cluster
  unavailable "$reason"
fi
echo "$dir/socket" >"$state/host"
echo "$port" >"$state/port"
exit 0
