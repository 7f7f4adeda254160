-- Reads of one shared comparison mixed with comment writes spread over several shares.
-- Environment: JX_READ (share id to read), JX_WRITE (comma-separated share ids), JX_WRITE_PCT.
local read_id = os.getenv("JX_READ")
local write_ids = {}
for id in string.gmatch(os.getenv("JX_WRITE") or "", "[^,]+") do
  write_ids[#write_ids + 1] = id
end
local write_pct = tonumber(os.getenv("JX_WRITE_PCT") or "20")
local run = os.getenv("JX_RUN") or "r"
local acked_file = os.getenv("JX_ACKED_FILE")

local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("tid", counter)
  threads[#threads + 1] = thread
end

function init(args)
  math.randomseed(tid * 7919 + os.time())
  seq = 0
  acked = 0
  acked_ids = ""
  bad = 0
  statuses = {}
end

local body_head = '{"diffType":"text","anchor":{"kind":"text","side":"modified",' ..
  '"startLineNumber":3,"startColumn":1,"endLineNumber":3,"endColumn":9},' ..
  '"quote":"changed line","text":"A comment written under load","id":"'

function request()
  if math.random(100) <= write_pct then
    seq = seq + 1
    local share = write_ids[math.random(#write_ids)]
    local body = body_head .. run .. "-" .. tid .. "-" .. seq .. '"}'
    return wrk.format("POST", "/v1/files/" .. share .. "/annotations/",
      {["Content-Type"] = "application/json"}, body)
  end
  return wrk.format("GET", "/v1/files/" .. read_id .. "/")
end

-- Only comment writes answer 201.
function response(status, headers, body)
  if status == 201 then
    acked = acked + 1
    acked_ids = acked_ids .. string.match(body, '"id":"([^"]+)"') .. "\n"
  elseif status ~= 200 then
    bad = bad + 1
    statuses[status] = (statuses[status] or 0) + 1
    if bad <= 3 then io.stderr:write("status " .. status .. ": " .. body .. "\n") end
  end
end

function done(summary, latency, requests)
  local acked_total, bad_total = 0, 0
  local out = acked_file and io.open(acked_file, "w")
  for _, t in ipairs(threads) do
    acked_total = acked_total + t:get("acked")
    bad_total = bad_total + t:get("bad")
    if out then out:write(t:get("acked_ids")) end
  end
  if out then out:close() end
  local e = summary.errors
  io.write(string.format(
    'RESULT {"requests":%d,"seconds":%.2f,"rps":%.0f,"non2xx":%d,"socket_errors":%d,' ..
    '"p50_ms":%.2f,"p99_ms":%.2f,"max_ms":%.2f,"acked_writes":%d}\n',
    summary.requests, summary.duration / 1e6, summary.requests / (summary.duration / 1e6),
    bad_total, e.connect + e.read + e.write + e.timeout,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000, acked_total))
end
