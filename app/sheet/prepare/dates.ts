/** Reading dates written in many notations, for rewriting them as "YYYY-MM-DD[ HH:MM[:SS]]". */
import type { TableData } from '../table-engine';

const TIME = String.raw`(?:[\sT,]+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?\s*(?:([ap])\.?m\.?)?)?`;
const SEP = '[-/.]';
const SUFFIX = '(?:st|nd|rd|th)?';
const WEEKDAY = String.raw`(?:[a-z]+,?\s+)?`;

const YEAR_FIRST = new RegExp(String.raw`^(\d{4})${SEP}(\d{1,2})${SEP}(\d{1,2})${TIME}z?$`, 'i');
const NUMERIC = new RegExp(String.raw`^(\d{1,2})${SEP}(\d{1,2})${SEP}(\d{2}|\d{4})${TIME}$`, 'i');
const DAY_MONTH = new RegExp(
  String.raw`^${WEEKDAY}(\d{1,2})${SUFFIX}[-\s]+([a-z]{3,9})\.?[-\s,]+(\d{2}|\d{4})${TIME}$`,
  'i',
);
const MONTH_DAY = new RegExp(
  String.raw`^${WEEKDAY}([a-z]{3,9})\.?\s+(\d{1,2})${SUFFIX},?\s+(\d{4})${TIME}$`,
  'i',
);

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];

const two = (n: number) => String(n).padStart(2, '0');

function monthOfName(name: string): number {
  return MONTHS.indexOf(name.slice(0, 3).toLowerCase()) + 1;
}

function fullYear(text: string): number {
  const y = Number(text);
  if (text.length === 4) return y;
  return y < 30 ? 2000 + y : 1900 + y;
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** " HH:MM[:SS]", "" for exact midnight or no time, null for an impossible time. */
function timeText(
  hourText?: string,
  minutes?: string,
  secondsText?: string,
  half?: string,
): string | null {
  if (hourText === undefined || minutes === undefined) return '';
  let hour = Number(hourText);
  if (half) {
    if (hour < 1 || hour > 12) return null;
    hour = (hour % 12) + (half.toLowerCase() === 'p' ? 12 : 0);
  }
  const seconds = secondsText === undefined ? 0 : Number(secondsText);
  if (hour > 23 || Number(minutes) > 59 || seconds > 59) return null;
  if (hour === 0 && minutes === '00' && seconds === 0) return '';
  return ` ${two(hour)}:${minutes}${seconds ? `:${secondsText}` : ''}`;
}

function dateText(year: number, month: number, day: number, time: string | null): string | null {
  if (time === null || month < 1 || month > 12) return null;
  if (day < 1 || day > daysInMonth(year, month)) return null;
  return `${year}-${two(month)}-${two(day)}${time}`;
}

/**
 * Whether the text has what every date notation needs: two of "-", "/", "." (numeric
 * dates) or three letters (a month name). Most cells fail this before any pattern runs.
 */
function mayBeDate(s: string): boolean {
  let separators = 0;
  let letters = 0;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if (c === 45 || c === 46 || c === 47) separators++;
    else if ((c | 32) >= 97 && (c | 32) <= 122) letters++;
    if (separators >= 2 || letters >= 3) return true;
  }
  return false;
}

/** The date in "YYYY-MM-DD[ HH:MM[:SS]]" form, or null when the text is no date. */
export function readDateText(text: string, dayFirst: boolean): string | null {
  const s = text.trim();
  if (s.length < 6 || s.length > 40 || !mayBeDate(s)) return null;
  let m = YEAR_FIRST.exec(s);
  if (m)
    return dateText(Number(m[1]), Number(m[2]), Number(m[3]), timeText(m[4], m[5], m[6], m[7]));
  m = NUMERIC.exec(s);
  if (m) {
    const [month, day] = dayFirst ? [m[2], m[1]] : [m[1], m[2]];
    return dateText(fullYear(m[3]), Number(month), Number(day), timeText(m[4], m[5], m[6], m[7]));
  }
  m = DAY_MONTH.exec(s);
  if (m) {
    const month = monthOfName(m[2]);
    if (!month) return null;
    return dateText(fullYear(m[3]), month, Number(m[1]), timeText(m[4], m[5], m[6], m[7]));
  }
  m = MONTH_DAY.exec(s);
  if (m) {
    const month = monthOfName(m[1]);
    if (!month) return null;
    return dateText(Number(m[3]), month, Number(m[2]), timeText(m[4], m[5], m[6], m[7]));
  }
  return null;
}

/**
 * Whether a side writes numeric dates day first: some text cell has a first number
 * above 12 and none has a second number above 12.
 */
export function isDayFirst(table: TableData): boolean {
  let firstAbove = false;
  for (const row of table) {
    for (const cell of row) {
      if (typeof cell !== 'string' || cell.length < 6) continue;
      const m = NUMERIC.exec(cell.trim());
      if (!m) continue;
      if (Number(m[2]) > 12) return false;
      if (Number(m[1]) > 12) firstAbove = true;
    }
  }
  return firstAbove;
}
