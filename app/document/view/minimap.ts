/** Places of the minimap's ticks, as fractions of the track. */
import { mainMark } from './marks';
import type { ChangeRecord } from './types';

export function changeTick(change: ChangeRecord, pageCount: number): number {
  const mark = mainMark(change);
  const y = mark.rects[0]?.y ?? 0;
  return Math.min(0.999, (mark.page - 1 + y) / Math.max(1, pageCount));
}

export const commentTick = (page: number, pageCount: number): number =>
  (page - 0.5) / Math.max(1, pageCount);

/** The window's height on the track: the visible share, at least 2 %. */
export const windowSize = (start: number, end: number): number => Math.max(end - start, 0.02);

/** Where the window starts after dragging: the grab offset kept, or centred when grabbed outside. */
export function dragStart(pointer: number, grab: number | null, size: number): number {
  const start = grab === null ? pointer - size / 2 : pointer - grab;
  return Math.min(Math.max(0, start), Math.max(0, 1 - size));
}
