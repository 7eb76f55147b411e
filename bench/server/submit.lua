-- wrk: each request submits one player's replay of the load day (scripts/server-load.sh).
-- Players are taken in turn across the threads, so each submits once until the list wraps.
local tokens = dofile(os.getenv("QUARN_LOAD_TOKENS"))
local replays = dofile(os.getenv("QUARN_LOAD_REPLAYS"))
local path = os.getenv("QUARN_LOAD_PATH")
local threads = {}
local count = 0

function setup(thread)
  thread:set("index", count)
  count = count + 1
  table.insert(threads, thread)
end

function init(args)
  stride = tonumber(os.getenv("QUARN_LOAD_THREADS"))
  created, other = 0, 0
end

function request()
  local token = tokens[(index % #tokens) + 1]
  local body = replays[(index % #replays) + 1]
  index = index + stride
  return wrk.format("POST", path, {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json"}, body)
end

function response(status, headers, body)
  if status == 201 then created = created + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local c, o = 0, 0
  for _, t in ipairs(threads) do c = c + t:get("created"); o = o + t:get("other") end
  io.write(string.format("submissions: %d stored (201), %d other; %.0f stored/s; latency p50 %.2f ms, p99 %.2f ms\n",
    c, o, c / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
