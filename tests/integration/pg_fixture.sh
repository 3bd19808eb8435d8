#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, started and stopped by ctest as a fixture.
#   pg_fixture.sh start DIR   initdb a fresh cluster, start it on a free loopback port, and
#                             write its address (with a random password) to DIR/url
#   pg_fixture.sh stop DIR    stop it and remove it
# As root the server runs as the "postgres" user (PostgreSQL refuses to run as root).
set -euo pipefail
action=${1:?start or stop}
dir=$(realpath -m "${2:?state folder}")

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && bindir=$candidate
done
if [ -z "$bindir" ] && command -v initdb >/dev/null; then bindir=$(dirname "$(command -v initdb)"); fi
[ -n "$bindir" ] || { echo "pg_fixture: PostgreSQL (initdb) is not installed" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  if [ -f "$dir/datadir" ]; then
    local data
    data=$(cat "$dir/datadir")
    if [ -f "$data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$data"
  fi
  rm -rf "$dir"
}

case "$action" in
  start)
    stop_cluster
    mkdir -p "$dir"
    chmod 700 "$dir"
    # The cluster lives in the build tree when its owner can reach it there, else in a fresh
    # temporary folder.
    data="$dir/data"
    mkdir -p "$data"
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres "$dir" "$data"
      if ! runuser -u postgres -- test -w "$data"; then
        rm -rf "$data"
        data=$(mktemp -d -t tabletide-pg.XXXXXX)
        chown postgres "$data"
      fi
    fi
    chmod 700 "$data"
    echo "$data" > "$dir/datadir"
    password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    printf '%s\n' "$password" > "$data/.pw"
    [ "$(id -u)" -eq 0 ] && chown postgres "$data/.pw"
    chmod 600 "$data/.pw"
    as_owner "$bindir/initdb" -D "$data/cluster" -U tabletide --auth=scram-sha-256 \
      --pwfile="$data/.pw" -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    rm -f "$data/.pw"
    for attempt in $(seq 1 20); do
      port=$((20000 + RANDOM % 40000))
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
      if as_owner "$bindir/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 30 \
        -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
        start >/dev/null 2>&1; then
        umask 077
        echo "postgresql://tabletide:$password@127.0.0.1:$port/postgres" > "$dir/url"
        echo "pg_fixture: PostgreSQL on 127.0.0.1:$port"
        exit 0
      fi
    done
    echo "pg_fixture: PostgreSQL did not start" >&2
    cat "$data/server.log" >&2 || true
    exit 1
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: pg_fixture.sh start|stop DIR" >&2
    exit 2
    ;;
esac
