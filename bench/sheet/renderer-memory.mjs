// Resident memory of Chromium's renderer processes (the page and its workers), sampled from /proc:
// reading a few small files per sample, so that sampling takes next to no CPU from the page
// (starting `ps` 20 times a second took about 40 % of one of this machine's two cores).
import { readdirSync, readFileSync } from 'node:fs';

/** Process ids of Chromium's renderer processes. */
function rendererPids() {
  const pids = [];
  for (const name of readdirSync('/proc')) {
    if (name.charCodeAt(0) > 57) continue;
    try {
      if (readFileSync(`/proc/${name}/cmdline`, 'latin1').includes('--type=renderer'))
        pids.push(name);
    } catch {
      // Gone meanwhile.
    }
  }
  return pids;
}

/** Resident kilobytes of these processes. */
function residentKb(pids) {
  let kb = 0;
  for (const pid of pids) {
    try {
      kb += Number(readFileSync(`/proc/${pid}/statm`, 'latin1').split(' ')[1]) * 4;
    } catch {
      // Gone meanwhile.
    }
  }
  return kb;
}

/**
 * Samples the renderers' resident memory every `everyMs` (looking for new renderer processes
 * every 20 samples); the returned function stops and gives the peak in kilobytes.
 */
export function rendererMemorySampler(everyMs = 50) {
  let pids = rendererPids();
  let peak = 0;
  let count = 0;
  const sample = () => {
    if (++count % 20 === 0) pids = rendererPids();
    peak = Math.max(peak, residentKb(pids));
  };
  sample();
  const timer = setInterval(sample, everyMs);
  return () => {
    clearInterval(timer);
    pids = rendererPids();
    sample();
    return peak;
  };
}
