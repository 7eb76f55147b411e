#!/usr/bin/env bash
# The score service under load, on the loopback address only, stopping by itself (a few
# minutes): builds quarn-server (Release, build/server), starts a throwaway PostgreSQL cluster
# (durable settings) and the service pinned to two cores, then with wrk (bench/server/load.lua):
#   1. verified submissions a second: each request a different player's bot-played replay of
#      one day, every one replayed by the service and stored;
#   2. top-50 and around-me latencies with 1,000,000 entries stored for another day.
# Usage: scripts/server-load.sh [--seconds N]   (each wrk run; default 20)
# Cores: QUARN_LOAD_SERVER_CORES (default 2,3) for the service, QUARN_LOAD_DB_CORES (4,5) for
# PostgreSQL, QUARN_LOAD_CLIENT_CORES (6,7) for wrk; QUARN_LOAD_WORKERS (8) database threads.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=20
[ "${1:-}" = --seconds ] && seconds="${2:?--seconds needs a number}"
server_cores="${QUARN_LOAD_SERVER_CORES:-2,3}"
db_cores="${QUARN_LOAD_DB_CORES:-4,5}"
client_cores="${QUARN_LOAD_CLIENT_CORES:-6,7}"
bash scripts/deps.sh server
cmake -S . -B build/server -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=OFF > /dev/null
cmake --build build/server --target quarn-server quarn-server-load-replays ${QUARN_JOBS:+-j "$QUARN_JOBS"}
work="$(mktemp -d /tmp/quarn-server-load-XXXXXX)"
chmod 755 "$work"  # the cluster's user (postgres, as root) must reach its folder inside
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2> /dev/null || true; wait "$server_pid" 2> /dev/null || true; fi
  bash scripts/pg-cluster.sh stop "$work/db" || true
  rm -rf "$work"
}
trap cleanup EXIT
db="$(taskset -c "$db_cores" bash scripts/pg-cluster.sh start "$work/db")"
psql_db() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- /usr/lib/postgresql/15/bin/psql -X -q -v ON_ERROR_STOP=1 "$db" "$@"
  else /usr/lib/postgresql/15/bin/psql -X -q -v ON_ERROR_STOP=1 "$db" "$@"; fi
}
day=2027-01-04
loaded=2027-01-03
cat > "$work/server.json" <<JSON
{"listen_address": "127.0.0.1", "port": 0, "database": "$db", "io_threads": 1, "workers": ${QUARN_LOAD_WORKERS:-8},
 "limits": {"queue": 100000},
 "rate_limits": {"address": {"per_second": 1000000, "burst": 1000000},
                 "register": {"per_second": 1000000, "burst": 1000000},
                 "player": {"per_second": 1000000, "burst": 1000000}}}
JSON
taskset -c "$server_cores" build/server/apps/quarn-server/quarn-server --config "$work/server.json" \
  --now "${day}T12:00:00Z" 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
port="$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/server.log" | cut -d: -f2)"
[ -n "$port" ] || { cat "$work/server.log"; exit 1; }
echo "== service on 127.0.0.1:$port (cores $server_cores), PostgreSQL on cores $db_cores, wrk on cores $client_cores"

# Players: tokens derived in SQL so the load knows them; only their hashes are stored, as always.
started=$SECONDS
psql_db <<SQL
insert into players (id, token_hash, name)
  select md5('load' || g), encode(sha256(convert_to(encode(sha256(convert_to('load-' || g, 'UTF8')), 'hex'), 'UTF8')), 'hex'),
         'Brave Otter ' || lpad((g % 100)::text, 2, '0')
  from generate_series(1, 1000000 + 100000) g;
insert into daily_scores (player, day, score, trays, moves, replay, submitted_at)
  select key, '$loaded', (random() * random() * 3000)::int, 10, 40, '{}', timestamptz '$loaded' + key * interval '50 ms'
  from players where key <= 1000000;
insert into daily_score_counts (day, score, entries) select day, score, count(*) from daily_scores group by day, score;
SQL
psql_db -c "vacuum analyze" > /dev/null
echo "== 1,000,000 entries for $loaded and 1,100,000 players loaded in $((SECONDS - started)) s"
# Around-me asks for 5,000 players spread over the loaded board; submissions use the 100,000
# players without an entry.
psql_db -At -c "select 'return {' || string_agg('\"' || encode(sha256(convert_to('load-' || g, 'UTF8')), 'hex') || '\"', ',') || '}'
                from generate_series(1, 1000000, 200) g" > "$work/around-tokens.lua"
psql_db -At -c "select 'return {' || string_agg('\"' || encode(sha256(convert_to('load-' || g, 'UTF8')), 'hex') || '\"', ',') || '}'
                from generate_series(1000001, 1100000) g" > "$work/submit-tokens.lua"
build/server/apps/quarn-server/quarn-server-load-replays "$day" 500 > "$work/replays.lua"

run_wrk() {
  QUARN_LOAD_THREADS=2 taskset -c "$client_cores" wrk -t 2 -c "$1" -d "${seconds}s" --latency -s bench/server/load.lua \
    "http://127.0.0.1:$port" | grep -E "^(submissions|top|around)|Non-2xx|Socket errors" || true
}
QUARN_LOAD_TOKENS="$work/submit-tokens.lua" QUARN_LOAD_REPLAYS="$work/replays.lua" QUARN_LOAD_PATH="/v1/daily/$day/scores" \
  QUARN_LOAD_OK=201 QUARN_LOAD_NAME="submissions ($day)" run_wrk 32
echo "== rows stored for $day: $(psql_db -At -c "select count(*) from daily_scores where day = '$day'")"
QUARN_LOAD_PATH="/v1/daily/$loaded/top?limit=50" QUARN_LOAD_NAME="top-50 ($loaded, 1,000,000 entries)" \
  run_wrk "${QUARN_LOAD_READERS:-4}"
QUARN_LOAD_TOKENS="$work/around-tokens.lua" QUARN_LOAD_PATH="/v1/daily/$loaded/around/me" \
  QUARN_LOAD_NAME="around-me ($loaded, 1,000,000 entries)" run_wrk "${QUARN_LOAD_READERS:-4}"
