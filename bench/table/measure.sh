# Measuring helper for the command-line benchmarks (sourced).
# measure LABEL 'COMMAND' runs COMMAND (a shell line, output discarded) in a
# process of its own: one warm-up, then RUNS (default 5) timed runs. Prints a
# table row: label | median wall s | median CPU s (user + system) | median
# peak RSS MB | load average (1 min) before the runs.
RUNS=${RUNS:-5}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
  local label=$1 command=$2 log load walls=() cpus=() rsss=()
  log=$(mktemp)
  load=$(cut -d' ' -f1 /proc/loadavg)
  bash -c "$command" > /dev/null 2>&1 || { echo "| $label | failed | | | $load |"; return; }
  for ((i = 0; i < RUNS; i++)); do
    /usr/bin/time -f '%e %U %S %M' -o "$log" bash -c "exec $command" > /dev/null 2>&1 || true
    read -r wall user sys rss < <(tail -1 "$log")
    walls+=("$wall")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u + s}')")
    rsss+=("$rss")
  done
  rm -f "$log"
  printf '| %s | %s | %s | %s | %s |\n' "$label" \
    "$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)" \
    "$(($(printf '%s\n' "${rsss[@]}" | median) / 1024))" "$load"
}
