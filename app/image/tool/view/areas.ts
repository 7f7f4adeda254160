/** Changed areas as items of the changes panel. */
import type { ChangedArea } from '$lib/image/pixel-engine';
import type { PanelItem } from '$lib/text/changes';

export const AREA_KIND_LABELS = { REPLACED: 'CHANGED' } as const;

export function areaItem(area: ChangedArea, width: number, height: number): PanelItem {
  const { box } = area;
  const pct = Math.max(1, Math.round(area.changed * 100));
  const x = width > 0 ? Math.round((box.left / width) * 100) : 0;
  const y = height > 0 ? Math.round((box.top / height) * 100) : 0;
  return {
    kind: 'REPLACED',
    label: `${box.right - box.left} × ${box.bottom - box.top} px`,
    location: `${x}%, ${y}%`,
    detail: `${pct}% of the pixels in this area changed`,
  };
}

export const areaItems = (areas: readonly ChangedArea[], width: number, height: number) =>
  areas.map((a) => areaItem(a, width, height));

/** The current area index after a new list: kept while inside it. */
export const limitIndex = (index: number, count: number): number =>
  index < count ? Math.max(0, index) : Math.max(0, count - 1);
