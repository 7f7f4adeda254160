import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { reactiveProps } from '$lib/toolbar/test-props.svelte';
import DiffStatusBar from './DiffStatusBar.svelte';
import type { DiffCounts, StepperProps, SummaryPart } from './panel-item';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const all = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const button = (name: string) =>
  all('button').find((b) => b.getAttribute('aria-label') === name || text(b) === name)!;

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

describe('status bar', () => {
  function mountBar(props: {
    counts?: DiffCounts;
    summary?: SummaryPart[];
    stepper?: StepperProps;
  }) {
    app = mount(DiffStatusBar, { target: document.body, props });
    flushSync();
    return text(document.querySelector('.jx-summary'));
  }

  it.each([
    [{ removed: 2, added: 3, changes: 1 }, '−2 removed +3 added · 1 change'],
    [{ removed: 0, added: 0, changes: 0 }, '−0 removed +0 added · 0 changes'],
    [{ removed: 1, added: 5, changes: 2, reordered: 0 }, '−1 removed +5 added · 2 changes'],
    [
      { removed: 1, added: 1, changes: 2, reordered: 3 },
      '−1 removed +1 added · 2 changes ⇅3 reordered',
    ],
    [undefined, '— removed — added · No comparison yet'],
  ])('with counts %o reads "%s"', (counts, expected) => {
    expect(mountBar({ counts })).toBe(expected);
  });

  it('shows a custom summary instead of the counts', () => {
    const summary = [
      { value: 3, label: 'Only in original' },
      { value: 1, label: 'Only in modified' },
      { value: 7, label: 'In both' },
    ];
    expect(mountBar({ counts: { removed: 1, added: 1, changes: 1 }, summary })).toBe(
      '3 Only in original · 1 Only in modified · 7 In both',
    );
  });

  it('steps by −1 and +1, and not while disabled', () => {
    const onStep = vi.fn();
    const stepper = reactiveProps({
      position: '2 of 5',
      disabled: false,
      onStep,
      nextLabel: 'Next change',
    });
    mountBar({ stepper });
    expect(text(document.querySelector('.jx-stepper'))).toBe('Previous 2 of 5 Next');
    button('Previous').click();
    button('Next change').click();
    expect(onStep.mock.calls).toEqual([[-1], [1]]);
    stepper.disabled = true;
    flushSync();
    expect(all('.jx-step').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
  });
});
