#!/usr/bin/env bash
# A private PostgreSQL 15 cluster in a folder: its data in DIR/pgdata, its socket in DIR/socket,
# no network listener. Used by scripts/server.sh and by the score service's tests.
# Usage: scripts/pg-cluster.sh start DIR [--throwaway]   (creates the cluster on first use)
#        scripts/pg-cluster.sh stop DIR
# `start` prints the libpq connection string on stdout. --throwaway (tests) skips the disk
# flushes: a throwaway cluster is never recovered after a crash of the machine.
# As root the cluster runs as the `postgres` user (initdb refuses root), which then owns DIR.
set -euo pipefail
action="${1:?usage: pg-cluster.sh start|stop DIR}"
dir="${2:?usage: pg-cluster.sh start|stop DIR}"
throwaway="${3:-}"
bin="$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)"
[ -x "$bin/pg_ctl" ] || { echo "pg-cluster.sh: PostgreSQL 15 is not installed (scripts/deps.sh server)" >&2; exit 1; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$action" in
  start)
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
    flush=()
    if [ "$throwaway" = --throwaway ]; then flush=(--no-sync); fi
    if [ ! -f "$dir/pgdata/PG_VERSION" ]; then
      as_owner "$bin/initdb" -D "$dir/pgdata" -A trust -U quarn -E UTF8 --locale=C "${flush[@]}" > "$dir/initdb.log"
    fi
    as_owner mkdir -p "$dir/socket"
    options="-k $dir/socket -c listen_addresses='' -c max_connections=200"
    if [ "$throwaway" = --throwaway ]; then options="$options -c fsync=off -c full_page_writes=off"; fi
    as_owner "$bin/pg_ctl" -D "$dir/pgdata" -l "$dir/postgres.log" -o "$options" -w -t 60 start > /dev/null
    if ! as_owner "$bin/psql" -h "$dir/socket" -U quarn -d postgres -tAc "select 1 from pg_database where datname = 'quarn'" | grep -q 1; then
      as_owner "$bin/psql" -h "$dir/socket" -U quarn -d postgres -qc "create database quarn" > /dev/null
    fi
    echo "host=$dir/socket user=quarn dbname=quarn"
    ;;
  stop)
    if [ -f "$dir/pgdata/postmaster.pid" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/pgdata" -m fast -w -t 60 stop > /dev/null
    fi
    ;;
  *)
    echo "usage: pg-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
