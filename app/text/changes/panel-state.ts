import { CHANGE_KINDS, type ChangeKind } from './change-kinds';
import type { PanelItem, StepDirection } from './panel-item';

/** Number of items of every kind (by `kind`, not `tone`). */
export function kindCounts(items: readonly PanelItem[]): Record<ChangeKind, number> {
  const counts = Object.fromEntries(CHANGE_KINDS.map((k) => [k, 0])) as Record<ChangeKind, number>;
  for (const item of items) counts[item.kind] += 1;
  return counts;
}

/** The filter in force: a kind without items counts as no filter. */
export function effectiveFilter(
  items: readonly PanelItem[],
  filter: ChangeKind | null,
): ChangeKind | null {
  return filter && items.some((i) => i.kind === filter) ? filter : null;
}

/** Indices into the full list of the items the filter lets through, in order. */
export function filteredIndices(items: readonly PanelItem[], filter: ChangeKind | null): number[] {
  const out: number[] = [];
  items.forEach((item, i) => {
    if (!filter || item.kind === filter) out.push(i);
  });
  return out;
}

/** The index a step reaches, or undefined when there is nothing to step through. */
export function stepTarget(
  filtered: readonly number[],
  current: number,
  direction: StepDirection,
): number | undefined {
  if (filtered.length === 0) return undefined;
  const place = filtered.indexOf(current);
  if (place < 0) {
    // The current change is filtered out: go to the nearest filtered item that way.
    if (direction === 'next') return filtered.find((i) => i > current) ?? filtered[0];
    return filtered.findLast((i) => i < current) ?? filtered[filtered.length - 1];
  }
  const delta = direction === 'next' ? 1 : -1;
  return filtered[(place + delta + filtered.length) % filtered.length];
}

/** "p/m" within the filtered list, "–/m" when the current change is filtered out, "0/0" when empty. */
export function panelPosition(filtered: readonly number[], current: number): string {
  if (filtered.length === 0) return '0/0';
  const place = filtered.indexOf(current);
  return `${place < 0 ? '–' : place + 1}/${filtered.length}`;
}

/** The result of pressing a filter chip: the new filter and the change to jump to, if any. */
export function pressChip(
  items: readonly PanelItem[],
  filter: ChangeKind | null,
  current: number,
  kind: ChangeKind,
): { filter: ChangeKind | null; jump?: number } {
  if (effectiveFilter(items, filter) === kind) return { filter: null };
  if (items[current]?.kind === kind) return { filter: kind };
  const first = items.findIndex((i) => i.kind === kind);
  return first < 0 ? { filter: kind } : { filter: kind, jump: first };
}

/** The status bar stepper's position text. */
export function stepperPosition(n: number, total: number): string {
  return `${n} of ${total}`;
}
