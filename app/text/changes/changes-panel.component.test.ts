import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { reactiveProps } from '$lib/toolbar/test-props.svelte';
import ChangesPanel from './ChangesPanel.svelte';
import type { ChangeKind } from './change-kinds';
import type { PanelItem } from './panel-item';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const all = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const button = (name: string) =>
  all('button').find((b) => b.getAttribute('aria-label') === name || text(b) === name)!;

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

const items = (...kinds: ChangeKind[]): PanelItem[] =>
  kinds.map((kind, i) => ({ kind, label: `change ${i}`, location: `Line ${i + 1}` }));

function mountPanel(changes: PanelItem[], index = 0, labels?: Partial<Record<ChangeKind, string>>) {
  const onJump = vi.fn();
  const props = reactiveProps({ changes, index, labels, onJump });
  const panel = mount(ChangesPanel, { target: document.body, props });
  app = panel;
  flushSync();
  return { props, onJump, panel: panel as unknown as { step(d: 'next' | 'previous'): void } };
}

const chips = () =>
  all('[role="group"] button').map((b) => [text(b), b.getAttribute('aria-pressed')]);
const position = () => text(document.querySelector('.jx-position'));
const listed = () => all('.jx-change').map((b) => text(b.querySelector('.jx-label')));
const current = () => text(document.querySelector('[aria-current="true"] .jx-label'));

describe('changes panel', () => {
  it('filters by chip: jumps to the first of the kind, a second press clears and stays', () => {
    const { props, onJump } = mountPanel(items('REPLACED', 'INSERTED', 'INSERTED'));
    expect(document.querySelector('[role="group"]')?.getAttribute('aria-label')).toBe(
      'Filter changes by type',
    );
    expect(chips()).toEqual([
      ['1 REPLACED', 'false'],
      ['2 INSERTED', 'false'],
    ]);
    expect(position()).toBe('1/3');

    all('[role="group"] button')[1].click();
    flushSync();
    expect(props.index).toBe(1);
    expect(onJump).toHaveBeenLastCalledWith(props.changes[1], 1);
    expect(chips()[1]).toEqual(['2 INSERTED', 'true']);
    expect(listed()).toEqual(['change 1', 'change 2']);
    expect(position()).toBe('1/2');

    all('[role="group"] button')[1].click();
    flushSync();
    expect(props.index).toBe(1);
    expect(onJump).toHaveBeenCalledTimes(1);
    expect(listed()).toHaveLength(3);
  });

  it('shows a filtered-out current change as a dash and steps on from its place', () => {
    const { props, onJump } = mountPanel(items('INSERTED', 'REPLACED', 'INSERTED'), 0);
    all('[role="group"] button')[1].click();
    flushSync();
    props.index = 1;
    flushSync();
    expect(position()).toBe('–/2');
    expect(current()).toBeUndefined();
    button('Next change').click();
    flushSync();
    expect(props.index).toBe(2);
    expect(onJump).toHaveBeenLastCalledWith(props.changes[2], 2);
    expect(position()).toBe('2/2');
  });

  it('wraps around, stays on a single item, and steps for the status bar', () => {
    const { props, panel } = mountPanel(items('DELETED', 'DELETED'), 1);
    button('Next change').click();
    flushSync();
    expect(props.index).toBe(0);
    panel.step('previous');
    flushSync();
    expect(props.index).toBe(1);
    expect(current()).toBe('change 1');

    props.changes = items('REPLACED');
    props.index = 0;
    flushSync();
    for (const name of ['Next change', 'Previous change']) {
      button(name).click();
      flushSync();
      expect(props.index).toBe(0);
    }
  });

  it('makes a clicked item current', () => {
    const { props, onJump } = mountPanel(items('REPLACED', 'MOVED', 'GRAPHIC'));
    all('.jx-change')[2].click();
    flushSync();
    expect(props.index).toBe(2);
    expect(onJump).toHaveBeenCalledWith(props.changes[2], 2);
    expect(all('[aria-current="true"]')).toHaveLength(1);
    expect(current()).toBe('change 2');
  });

  it('says "No changes" with nothing to list and disables stepping', () => {
    mountPanel([]);
    expect(text(document.querySelector('.jx-empty'))).toBe('No changes');
    expect(document.querySelector('[role="group"]')).toBeNull();
    expect(position()).toBe('0/0');
    expect((button('Next change') as HTMLButtonElement).disabled).toBe(true);
    expect((button('Previous change') as HTMLButtonElement).disabled).toBe(true);
  });

  it('uses own labels, tone colours, details and pictures', () => {
    const changes: PanelItem[] = [
      {
        kind: 'REPLACED',
        label: '40 × 20 px',
        location: '10%, 5%',
        detail: '12% of the pixels in this area changed',
        thumbs: { before: 'a.png', after: 'b.png' },
      },
      { kind: 'INSERTED', label: 'moved here', tone: 'MOVED', thumbs: { after: 'c.png' } },
    ];
    mountPanel(changes, 0, { REPLACED: 'CHANGED' });
    expect(chips().map(([t]) => t)).toEqual(['1 CHANGED', '1 INSERTED']);
    const [first, second] = all('.jx-change');
    expect(text(first.querySelector('.jx-badge'))).toBe('CHANGED');
    expect(text(first.querySelector('.jx-location'))).toBe('10%, 5%');
    expect(text(first.querySelector('.jx-detail'))).toBe('12% of the pixels in this area changed');
    expect([...first.querySelectorAll('img')].map((i) => i.alt)).toEqual(['Original', 'Modified']);
    expect(text(first.querySelector('.jx-thumbs'))).toBe('→');
    const badge = second.querySelector<HTMLElement>('.jx-badge')!;
    expect(text(badge)).toBe('MOVED');
    expect(badge.getAttribute('style')).toContain('var(--move-bg)');
    expect(text(second.querySelector('.jx-thumbs'))).toBe('');
  });

  it('moves the focus through the list with the arrow keys', () => {
    mountPanel(items('REPLACED', 'INSERTED', 'DELETED'));
    const buttons = all('.jx-change');
    buttons[0].focus();
    const key = (k: string) =>
      document.activeElement!.dispatchEvent(
        new KeyboardEvent('keydown', { key: k, bubbles: true }),
      );
    key('ArrowDown');
    expect(document.activeElement).toBe(buttons[1]);
    key('End');
    expect(document.activeElement).toBe(buttons[2]);
    key('ArrowDown');
    expect(document.activeElement).toBe(buttons[2]);
    key('Home');
    expect(document.activeElement).toBe(buttons[0]);
  });
});
