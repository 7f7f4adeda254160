/** The six text transforms of the "Transform" menu; each is applied to both texts. */

export type TransformId =
  'lowercase' | 'uppercase' | 'sortLines' | 'dedupeLines' | 'trimLines' | 'removeBlankLines';

export interface Transform {
  id: TransformId;
  label: string;
  run: (text: string) => string;
}

/** Applies a function to the lines of a text, keeping CR LF when the text used it anywhere. */
export function mapLines(text: string, f: (lines: string[]) => string[]): string {
  const eol = text.includes('\r\n') ? '\r\n' : '\n';
  return f(text.split(/\r?\n/)).join(eol);
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

export const TRANSFORMS: readonly Transform[] = [
  { id: 'lowercase', label: 'lowercase', run: (t) => t.toLowerCase() },
  { id: 'uppercase', label: 'UPPERCASE', run: (t) => t.toUpperCase() },
  {
    id: 'sortLines',
    label: 'Sort lines A→Z',
    run: (t) => mapLines(t, (lines) => [...lines].sort(collator.compare)),
  },
  {
    id: 'dedupeLines',
    label: 'Remove duplicate lines',
    run: (t) => mapLines(t, (lines) => [...new Set(lines)]),
  },
  {
    id: 'trimLines',
    label: 'Trim each line',
    run: (t) => mapLines(t, (lines) => lines.map((l) => l.trim())),
  },
  {
    id: 'removeBlankLines',
    label: 'Remove blank lines',
    run: (t) => mapLines(t, (lines) => lines.filter((l) => l.trim() !== '')),
  },
];
