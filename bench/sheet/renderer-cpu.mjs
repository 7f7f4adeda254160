// CPU time of Chromium's renderer processes (the page, its workers and V8's helper threads), read
// from /proc.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';

/** CPU seconds used so far by Chromium's renderer processes (the page and its workers), by thread name. */
export function rendererCpu() {
  const out = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' });
  const byName = {};
  for (const line of out.split('\n')) {
    if (!line.includes('--type=renderer')) continue;
    const pid = line.trim().split(/\s+/)[0];
    try {
      // The process's own figure includes threads that have ended (workers).
      const own = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const all = own.slice(own.lastIndexOf(') ') + 2).split(' ');
      byName.total = (byName.total ?? 0) + (Number(all[11]) + Number(all[12])) / 100;
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat
          .slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'))
          .replace(/[0-9]+$/, '');
        const fields = stat.slice(stat.lastIndexOf(') ') + 2).split(' ');
        byName[name] = (byName[name] ?? 0) + (Number(fields[11]) + Number(fields[12])) / 100;
      }
    } catch {
      // Gone meanwhile.
    }
  }
  return byName;
}

/** CPU seconds per thread name between two readings (exited threads are not counted). */
export function cpuSince(before) {
  const now = rendererCpu();
  const out = {};
  for (const [name, s] of Object.entries(now)) {
    const d = s - (before[name] ?? 0);
    if (d > 0.005) out[name] = Math.round(d * 100) / 100;
  }
  return out;
}
