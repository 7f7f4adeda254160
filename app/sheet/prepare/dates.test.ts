import { describe, expect, test } from 'vitest';
import { isDayFirst, readDateText } from './dates';

describe('readDateText', () => {
  test.each([
    ['2024-02-03', '2024-02-03'],
    ['2024/2/3', '2024-02-03'],
    ['2024.12.31', '2024-12-31'],
    ['2024-02-03T10:15:00Z', '2024-02-03 10:15'],
    ['2024-02-03T10:15:30.250Z', '2024-02-03 10:15:30'],
    ['2024-02-03 00:00', '2024-02-03'],
    ['2024-02-03 00:00:00', '2024-02-03'],
    ['2024-02-03 00:01', '2024-02-03 00:01'],
    ['1/2/24', '2024-01-02'],
    ['1/2/31', '1931-01-02'],
    ['12-25-2023 7:05 pm', '2023-12-25 19:05'],
    ['12.25.2023 12:30 a.m.', '2023-12-25 00:30'],
    ['Feb 3, 2024 12:00 am', '2024-02-03'],
    ['Saturday, February 3rd, 2024', '2024-02-03'],
    ['3rd March 24 14:05:09', '2024-03-03 14:05:09'],
    ['Mon, 3 Feb 2025', '2025-02-03'],
    ['03-feb-2025', '2025-02-03'],
    ['29 Feb 2024', '2024-02-29'],
    ['  2024-02-03  ', '2024-02-03'],
  ])('%j reads %j', (text, date) => {
    expect(readDateText(text, false)).toBe(date);
  });

  test.each([
    ['2/30/2024', 'no 30 February'],
    ['29 Feb 2023', 'not a leap year'],
    ['13/13/2024', 'no month 13'],
    ['2024-02-03 24:00', 'hour above 23'],
    ['2024-02-03 10:60', 'minutes above 59'],
    ['2024-02-03 13:00 pm', 'hour above 12 with pm'],
    ['3 Foo 2024', 'unknown month name'],
    ['1/2/3', 'too short'],
    ['12345', 'a number'],
    ['Release 2024', 'words'],
    ['x'.repeat(41), 'too long'],
  ])('%j is no date (%s)', (text) => {
    expect(readDateText(text, false)).toBeNull();
  });

  test.each([
    ['13/02/2024', true, '2024-02-13'],
    ['03/02/2024', true, '2024-02-03'],
    ['03/02/2024', false, '2024-03-02'],
    ['13/02/2024', false, null],
  ])('%j day first %s reads %j', (text, dayFirst, date) => {
    expect(readDateText(text, dayFirst)).toBe(date);
  });
});

describe('isDayFirst', () => {
  test.each([
    ['a first number above 12', [['13/02/2024', '01/02/2024']], true],
    ['also a second number above 12', [['13/02/2024'], ['02/14/2024']], false],
    ['no number above 12', [['01/02/2024']], false],
    ['workbook numbers do not count', [[13, '01/02/2024']], false],
    ['spaces around are trimmed', [[' 25.12.2023 ']], true],
  ])('%s', (_name, table, dayFirst) => {
    expect(isDayFirst(table)).toBe(dayFirst);
  });
});
