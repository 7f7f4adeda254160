import { describe, expect, it } from 'vitest';
import { FULL_LAYOUT, nextLayout, type LayoutState } from './toolbar-layout';

/** Feeds a sequence of (width, wrapped) readings and returns the compact flag after each. */
function run(readings: [number, boolean][]): boolean[] {
  let state: LayoutState = FULL_LAYOUT;
  return readings.map(([width, wrapped]) => (state = nextLayout(state, width, wrapped)).compact);
}

describe('toolbar compact form', () => {
  it('turns compact as soon as a group wraps and stays so until 100 px beyond that width', () => {
    // Wraps at 700; hiding icons stops the wrap, but 750 and 800 are not enough to go back.
    expect(
      run([
        [900, false],
        [700, true],
        [720, false],
        [750, false],
        [800, false],
        [801, false],
      ]),
    ).toEqual([false, true, true, true, true, false]);
  });

  it('remembers the smaller width when it still wraps while compact', () => {
    // Wrapped again at 600 while compact: returning now needs more than 700.
    expect(
      run([
        [700, true],
        [600, true],
        [700, false],
        [701, false],
      ]),
    ).toEqual([true, true, true, false]);
  });

  it('does not flip back and forth at one width', () => {
    expect(
      run([
        [700, true],
        [700, false],
        [700, true],
        [700, false],
      ]),
    ).toEqual([true, true, true, true]);
  });
});
