-- wrk: the score service's load (scripts/server-load.sh). With QUARN_LOAD_REPLAYS each request
-- submits a replay (POST) as the next player, so each player submits once until the list
-- wraps; without it each request GETs QUARN_LOAD_PATH, with the next player's token when
-- QUARN_LOAD_TOKENS is given (around-me). QUARN_LOAD_THREADS is wrk's -t; QUARN_LOAD_OK the
-- status counted as done (201 for submissions, 200 for reads).
local tokens = os.getenv("QUARN_LOAD_TOKENS") and dofile(os.getenv("QUARN_LOAD_TOKENS")) or nil
local replays = os.getenv("QUARN_LOAD_REPLAYS") and dofile(os.getenv("QUARN_LOAD_REPLAYS")) or nil
local path = os.getenv("QUARN_LOAD_PATH")
local name = os.getenv("QUARN_LOAD_NAME")
local wanted = tonumber(os.getenv("QUARN_LOAD_OK") or "200")
local threads = {}
local count = 0

function setup(thread)
  thread:set("index", count)
  count = count + 1
  table.insert(threads, thread)
end

function init(args)
  stride = tonumber(os.getenv("QUARN_LOAD_THREADS"))
  ok, other = 0, 0
end

function request()
  local headers = {}
  if tokens then headers["Authorization"] = "Bearer " .. tokens[(index % #tokens) + 1] end
  local body = nil
  if replays then
    headers["Content-Type"] = "application/json"
    body = replays[(index % #replays) + 1]
  end
  index = index + stride
  return wrk.format(replays and "POST" or "GET", path, headers, body)
end

function response(status, headers, body)
  if status == wanted then ok = ok + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local c, o = 0, 0
  for _, t in ipairs(threads) do c = c + t:get("ok"); o = o + t:get("other") end
  io.write(string.format("%s: %d answered %d, %d other; %.0f/s; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
    name, c, wanted, o, c / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000))
end
