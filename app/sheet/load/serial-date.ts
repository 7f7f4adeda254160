/** Text of a workbook serial date-time. */

const DAY_MS = 86400000;
// Day 0 of the 1900 system is 1899-12-31; day 60 is the fictitious 1900-02-29, so
// later days count from 1899-12-30. The 1904 system counts from 1904-01-01.
const EPOCH_1900 = Date.UTC(1899, 11, 30);
const EPOCH_1904 = Date.UTC(1904, 0, 1);

const two = (n: number) => String(n).padStart(2, '0');

/** "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" or, for day 0, "HH:MM[:SS]". */
export function serialDateText(serial: number, date1904 = false): string {
  let days = Math.floor(serial);
  let seconds = Math.round((serial - days) * 86400);
  if (seconds >= 86400) {
    days += 1;
    seconds = 0;
  }
  const time =
    `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}` +
    (seconds % 60 ? `:${two(seconds % 60)}` : '');
  if (days === 0) return time;
  let date: string;
  if (!date1904 && days === 60) date = '1900-02-29';
  else {
    const base = date1904 ? EPOCH_1904 : days < 60 ? EPOCH_1900 + DAY_MS : EPOCH_1900;
    const d = new Date(base + days * DAY_MS);
    date = `${d.getUTCFullYear()}-${two(d.getUTCMonth() + 1)}-${two(d.getUTCDate())}`;
  }
  return seconds ? `${date} ${time}` : date;
}
