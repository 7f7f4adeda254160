/** Text of a workbook serial date-time: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" or "HH:MM[:SS]". */
export function serialDateText(serial: number, date1904 = false): string {
  void serial;
  void date1904;
  throw new Error('not ready');
}
