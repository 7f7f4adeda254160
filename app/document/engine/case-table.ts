// The shared case table of the document engine (engine/document/tests/cases),
// with its shorthand written out: token lists may hold lines
// {line, page, y, x = 0.1, h = 0.015, sup: [word indices]} (words 0.008 wide
// per character, 0.006 apart, superscripts 0.6 as tall) and a picture's
// `thumb` may be a seed number.

import alignment from '../../../engine/document/tests/cases/text_alignment.json';
import filters from '../../../engine/document/tests/cases/ignore_filters.json';
import pictures from '../../../engine/document/tests/cases/pictures.json';
import type { CompareRequest } from './types';

export interface DocumentCase {
  name: string;
  request: CompareRequest;
  reply: unknown;
  kept?: { original: number[]; modified: number[] };
}

type Raw = Record<string, unknown>;

function expandTokens(list: Raw[]): Raw[] {
  const out: Raw[] = [];
  for (const entry of list) {
    if (typeof entry.line !== 'string') {
      out.push(entry);
      continue;
    }
    const h = (entry.h as number | undefined) ?? 0.015;
    const sup = (entry.sup as number[] | undefined) ?? [];
    let x = (entry.x as number | undefined) ?? 0.1;
    entry.line
      .split(/\s+/)
      .filter((w) => w !== '')
      .forEach((word, i) => {
        const w = 0.008 * [...word].length;
        const isSup = sup.includes(i);
        const token: Raw = {
          page: entry.page ?? 1,
          text: word,
          x,
          y: entry.y ?? 0.1,
          w,
          h: isSup ? 0.6 * h : h,
        };
        if (isSup) token.sup = true;
        out.push(token);
        x += w + 0.006;
      });
  }
  return out;
}

function expandFigures(list: Raw[]): Raw[] {
  return list.map((figure) => {
    const out: Raw = { rgb: [128, 128, 128], ...figure };
    if (typeof figure.thumb === 'number') {
      const seed = figure.thumb;
      out.thumb = Array.from(
        { length: 1024 },
        (_, i) => (seed * 97 + (i % 32) * 5 + Math.floor(i / 32) * 3) % 256,
      );
    }
    return out;
  });
}

function expandRequest(request: Raw): CompareRequest {
  const out: Raw = {
    ...request,
    original: expandTokens(request.original as Raw[]),
    modified: expandTokens(request.modified as Raw[]),
  };
  const figures = request.figures as { original: Raw[]; modified: Raw[] } | undefined;
  if (figures) {
    out.figures = {
      original: expandFigures(figures.original),
      modified: expandFigures(figures.modified),
    };
  }
  return out as unknown as CompareRequest;
}

export const documentCases: DocumentCase[] = [alignment, filters, pictures].flatMap((file) =>
  (file as unknown as { cases: Raw[] }).cases.map((c) => ({
    name: c.name as string,
    request: expandRequest(c.request as Raw),
    reply: c.reply,
    kept: c.kept as DocumentCase['kept'],
  })),
);

/** Where `actual` differs from every field of `expected` (numbers within 1e-9), or ''. */
export function partialMismatch(expected: unknown, actual: unknown, path = 'reply'): string {
  if (Array.isArray(expected)) {
    if (!Array.isArray(actual) || actual.length !== expected.length) {
      return `${path}: expected ${expected.length} entries, got ${JSON.stringify(actual)?.slice(0, 400)}`;
    }
    for (let i = 0; i < expected.length; i++) {
      const m = partialMismatch(expected[i], actual[i], `${path}[${i}]`);
      if (m) return m;
    }
    return '';
  }
  if (typeof expected === 'object' && expected !== null) {
    if (typeof actual !== 'object' || actual === null) return `${path}: expected a record`;
    for (const [key, value] of Object.entries(expected)) {
      if (!(key in actual)) return `${path}.${key}: missing`;
      const m = partialMismatch(value, (actual as Raw)[key], `${path}.${key}`);
      if (m) return m;
    }
    return '';
  }
  if (typeof expected === 'number' && typeof actual === 'number') {
    return Math.abs(expected - actual) <= 1e-9
      ? ''
      : `${path}: expected ${expected}, got ${actual}`;
  }
  return expected === actual
    ? ''
    : `${path}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`;
}
