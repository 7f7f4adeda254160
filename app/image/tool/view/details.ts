/** The Details table: fixed rows, then the metadata tags of either file. */
import { formatText, sizeText } from '../intake/media-type';

export interface DetailRow {
  label: string;
  original: string;
  modified: string;
  changed: boolean;
  /** Metadata rows come after the fixed ones. */
  tag: boolean;
}

export interface DetailPicture {
  name: string;
  width: number;
  height: number;
  size: number;
  type: string;
}

export type Tags = Record<string, unknown>;

const TEXT_LIMIT = 200;
const NONE = '—';

/** One metadata value as shown: "—", "Yes"/"No", lists joined, text cut to 200 characters. */
export function tagText(value: unknown): string {
  if (value === undefined || value === null || value === '') return NONE;
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  let text: string;
  if (Array.isArray(value) || ArrayBuffer.isView(value)) {
    text = Array.from(value as ArrayLike<unknown>, (v) => String(v)).join(', ');
  } else if (value instanceof Date) {
    text = Number.isNaN(value.getTime()) ? NONE : value.toISOString();
  } else if (typeof value === 'object') {
    const description = (value as { description?: unknown }).description;
    text = description !== undefined ? String(description) : JSON.stringify(value);
  } else text = String(value);
  text = text.trim();
  if (!text) return NONE;
  return text.length > TEXT_LIMIT ? text.slice(0, TEXT_LIMIT) : text;
}

const aspect = (p: DetailPicture): string => (p.height ? (p.width / p.height).toFixed(3) : NONE);

function row(label: string, original: string, modified: string, tag = false): DetailRow {
  return { label, original, modified, changed: original !== modified, tag };
}

export function detailRows(
  a: DetailPicture,
  b: DetailPicture,
  tagsA: Tags | null,
  tagsB: Tags | null,
): DetailRow[] {
  const fixed = [
    row('File name', a.name, b.name),
    row('Dimensions', `${a.width} × ${a.height}`, `${b.width} × ${b.height}`),
    row('File size', sizeText(a.size), sizeText(b.size)),
    row('Format', formatText(a.type), formatText(b.type)),
    row('Aspect ratio', aspect(a), aspect(b)),
  ];
  const names = new Set([...Object.keys(tagsA ?? {}), ...Object.keys(tagsB ?? {})]);
  const tags: DetailRow[] = [];
  for (const name of names) {
    const r = row(name, tagText(tagsA?.[name]), tagText(tagsB?.[name]), true);
    if (r.original === NONE && r.modified === NONE) continue;
    tags.push(r);
  }
  tags.sort((x, y) =>
    x.changed !== y.changed ? (x.changed ? -1 : 1) : x.label.localeCompare(y.label),
  );
  return [...fixed, ...tags];
}
