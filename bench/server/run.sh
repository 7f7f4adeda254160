#!/usr/bin/env bash
# Load benchmark of juxtra-server: share reads mixed with comment writes, on loopback only.
# Usage: bash bench/server/run.sh [path/to/juxtra-server] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-build/release/server/juxtra-server}
SECONDS_EACH=${2:-20}
OUT=bench/results/server
mkdir -p "$OUT"
DATA=$(mktemp -d /tmp/jx-server-bench.XXXXXX)
trap 'kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; rm -rf "$DATA"' EXIT

"$BIN" --listen 127.0.0.1:0 --data "$DATA" --max-comments 1000000 ${JX_SERVER_ARGS:-} >"$OUT/server.log" 2>&1 &
PID=$!
for _ in $(seq 50); do grep -q listening "$OUT/server.log" && break; sleep 0.1; done
URL=$(sed -n 's/^juxtra-server listening on //p' "$OUT/server.log")
[ -n "$URL" ] || { echo "server did not start" >&2; cat "$OUT/server.log" >&2; exit 1; }

python3 - "$URL" >"$OUT/ids.env" <<'PY'
import json, sys, urllib.request
url = sys.argv[1]
def create(original):
    body = {"language": "plaintext", "original": original, "modified": original.replace("7", "8"),
            "expires": "d", "pathname": "/"}
    req = urllib.request.Request(url + "/v1/files/", json.dumps(body).encode(),
                                 {"Content-Type": "application/json"})
    return json.load(urllib.request.urlopen(req))["slug"]
text = "".join(f"line {i}: the quick brown fox jumps over the lazy dog\n" for i in range(200))
print("JX_READ=" + create(text))
print("JX_WRITE=" + ",".join(create("w") for _ in range(16)))
PY
set -a; . "$OUT/ids.env"; set +a

for CONNS in 50 200; do
  echo "== $CONNS connections, 2 threads, ${SECONDS_EACH}s"
  JX_RUN="c$CONNS" JX_ACKED_FILE="$OUT/acked-$CONNS.txt" wrk -t2 -c"$CONNS" -d"${SECONDS_EACH}s" --timeout 10s --latency -s bench/server/mix.lua "$URL" \
    | tee "$OUT/wrk-$CONNS.txt" | grep -E "RESULT|Latency|Requests/sec"
done

# Every acknowledged write must be stored: each acknowledged comment id is looked up.
python3 - "$URL" "$JX_WRITE" "$OUT" <<'PY'
import json, sys, urllib.request
url, ids, out = sys.argv[1], sys.argv[2].split(","), sys.argv[3]
stored = set()
for i in ids:
    file = json.load(urllib.request.urlopen(f"{url}/v1/files/{i}/"))["file"]
    stored.update(a["id"] for a in file["annotations"])
acked = set()
for conns in (50, 200):
    acked.update(line for line in open(f"{out}/acked-{conns}.txt").read().split() if line)
missing = acked - stored
print(f"acknowledged comment writes: {len(acked)}, stored: {len(stored)}, "
      f"acknowledged but missing: {len(missing)}")
sys.exit(1 if missing else 0)
PY
