/** Moves a step index by ±1 through count entries, wrapping at both ends. */
export function stepCyclic(index: number, count: number, delta: 1 | -1): number {
  if (count <= 0) return 0;
  return (((index + delta) % count) + count) % count;
}

/** The stepper's text: "{n} of {total}", or "0 of 0" with nothing to step through. */
export function stepperText(index: number, count: number): string {
  return count > 0 ? `${Math.min(index, count - 1) + 1} of ${count}` : '0 of 0';
}
