#!/usr/bin/env bash
# Runs the score service on this machine: installs what it needs (scripts/deps.sh server),
# builds quarn-server (Release, build/server), creates a private PostgreSQL cluster in the data
# folder on first run (its socket inside the folder, no network listener), starts it and the
# service on 127.0.0.1, and stays in the foreground until SIGINT or SIGTERM, then stops both.
# Usage: scripts/server.sh [--port N] [--data DIR] [--db URL]
#   --port N    the service's port (default 8787)
#   --data DIR  the data folder (default ${XDG_DATA_HOME:-$HOME/.local/share}/quarn-server)
#   --db URL    use this PostgreSQL (a libpq connection string or URL) instead of a private cluster
set -euo pipefail
cd "$(dirname "$0")/.."
port=8787
data="${XDG_DATA_HOME:-$HOME/.local/share}/quarn-server"
db=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --data) data="${2:?--data needs a folder}"; shift 2 ;;
    --db) db="${2:?--db needs a connection string}"; shift 2 ;;
    *) echo "usage: scripts/server.sh [--port N] [--data DIR] [--db URL]" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "server.sh: --port wants a number" >&2; exit 2 ;; esac
bash scripts/deps.sh server
cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=OFF > /dev/null
# QUARN_JOBS bounds the build on a shared machine.
cmake --build build/server --target quarn-server ${QUARN_JOBS:+-j "$QUARN_JOBS"}
mkdir -p "$data"
data="$(cd "$data" && pwd)"
cluster=""
if [ -z "$db" ]; then
  cluster="$data/postgres"
  db="$(bash scripts/pg-cluster.sh start "$cluster")"
fi
server_pid=""
stop() {
  trap - INT TERM EXIT
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2> /dev/null || true; wait "$server_pid" 2> /dev/null || true; fi
  if [ -n "$cluster" ]; then bash scripts/pg-cluster.sh stop "$cluster"; fi
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The settings, from the shipped sample with this run's port and database; the file may hold a
# password, so only its owner reads it.
config="$data/server.json"
(umask 077; QUARN_PORT="$port" QUARN_DB="$db" python3 - apps/quarn-server/server.json "$config" <<'PY'
import json, os, sys
settings = json.load(open(sys.argv[1]))
settings["port"] = int(os.environ["QUARN_PORT"])
settings["database"] = os.environ["QUARN_DB"]
with open(sys.argv[2], "w") as out:
    json.dump(settings, out, indent=2)
PY
)
build/server/apps/quarn-server/quarn-server --config "$config" &
server_pid=$!
wait "$server_pid"
