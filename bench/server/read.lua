-- wrk: GET requests on the loaded day's board (scripts/server-load.sh): the top (no token) or
-- around-me (each request another stored player's token).
local tokens = os.getenv("QUARN_LOAD_TOKENS") and dofile(os.getenv("QUARN_LOAD_TOKENS")) or nil
local path = os.getenv("QUARN_LOAD_PATH")
local name = os.getenv("QUARN_LOAD_NAME")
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
  if tokens then
    headers["Authorization"] = "Bearer " .. tokens[(index % #tokens) + 1]
    index = index + stride
  end
  return wrk.format("GET", path, headers)
end

function response(status, headers, body)
  if status == 200 then ok = ok + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local c, o = 0, 0
  for _, t in ipairs(threads) do c = c + t:get("ok"); o = o + t:get("other") end
  io.write(string.format("%s: %d answered 200, %d other; %.0f/s; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
    name, c, o, c / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000))
end
