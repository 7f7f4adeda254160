/** Short English ages of comments ("5m ago"); not translated. */

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

export function relativeTime(then: number, now = Date.now()): string {
  const age = Math.max(0, now - then);
  if (age < MINUTE) return 'just now';
  if (age < HOUR) return `${Math.round(age / MINUTE)}m ago`;
  if (age < DAY) return `${Math.round(age / HOUR)}h ago`;
  const days = Math.round(age / DAY);
  return days === 1 ? 'yesterday' : `${days}d ago`;
}
