import { Range } from 'monaco-editor/editor/common/core/range.js';
import {
  DetailedLineRangeMapping,
  RangeMapping,
} from 'monaco-editor/editor/common/diff/rangeMapping.js';
import type { DocumentDiff, InnerChange, LineSource, TextSpan } from './diff-types';

const WORD = /^[\p{L}\p{N}_]$/u;

type Pos = { line: number; column: number };
type Span = { start: Pos; end: Pos };

/** The code point that starts at a 0-based index, with its length in code units. */
function pointAt(text: string, index: number): string {
  const code = text.codePointAt(index);
  return code === undefined ? '' : String.fromCodePoint(code);
}

/** The code point that ends just before a 0-based index. */
function pointBefore(text: string, index: number): string {
  if (index <= 0) return '';
  const low = text.charCodeAt(index - 1);
  if (low >= 0xdc00 && low <= 0xdfff && index >= 2) {
    const high = text.charCodeAt(index - 2);
    if (high >= 0xd800 && high <= 0xdbff) return text.slice(index - 2, index);
  }
  return text[index - 1];
}

const isWord = (ch: string) => ch !== '' && WORD.test(ch);

function isEmpty(s: Span): boolean {
  return s.start.line === s.end.line && s.start.column === s.end.column;
}

function firstIsWord(s: Span, source: LineSource): boolean {
  return !isEmpty(s) && isWord(pointAt(source(s.start.line), s.start.column - 1));
}

function lastIsWord(s: Span, source: LineSource): boolean {
  return !isEmpty(s) && isWord(pointBefore(source(s.end.line), s.end.column - 1));
}

function extendStart(s: Span, source: LineSource): void {
  const text = source(s.start.line);
  for (let ch = pointBefore(text, s.start.column - 1); isWord(ch);) {
    s.start.column -= ch.length;
    ch = pointBefore(text, s.start.column - 1);
  }
}

function extendEnd(s: Span, source: LineSource): void {
  const text = source(s.end.line);
  for (let ch = pointAt(text, s.end.column - 1); isWord(ch);) {
    s.end.column += ch.length;
    ch = pointAt(text, s.end.column - 1);
  }
}

const span = (r: TextSpan): Span => ({
  start: { line: r.startLineNumber, column: r.startColumn },
  end: { line: r.endLineNumber, column: r.endColumn },
});

const before = (a: Pos, b: Pos) => a.line < b.line || (a.line === b.line && a.column < b.column);
const atOrBefore = (a: Pos, b: Pos) => !before(b, a);
const earlier = (a: Pos, b: Pos) => (before(b, a) ? b : a);
const later = (a: Pos, b: Pos) => (before(a, b) ? b : a);

function widen(inner: InnerChange, original: LineSource, modified: LineSource): [Span, Span] {
  const o = span(inner.originalRange);
  const m = span(inner.modifiedRange);
  if (firstIsWord(o, original) || firstIsWord(m, modified)) {
    extendStart(o, original);
    extendStart(m, modified);
  }
  if (lastIsWord(o, original) || lastIsWord(m, modified)) {
    extendEnd(o, original);
    extendEnd(m, modified);
  }
  return [o, m];
}

function merge(pairs: [Span, Span][]): [Span, Span][] {
  const out: [Span, Span][] = [];
  for (const [o, m] of pairs) {
    const last = out.at(-1);
    if (last && (atOrBefore(o.start, last[0].end) || atOrBefore(m.start, last[1].end))) {
      last[0] = { start: earlier(last[0].start, o.start), end: later(last[0].end, o.end) };
      last[1] = { start: earlier(last[1].start, m.start), end: later(last[1].end, m.end) };
    } else {
      out.push([o, m]);
    }
  }
  return out;
}

const toRange = (s: Span) => new Range(s.start.line, s.start.column, s.end.line, s.end.column);

/** Widens every inner change to the whole words it touches (letters, numbers, underscore). */
export function widenToWords(
  diff: DocumentDiff,
  original: LineSource,
  modified: LineSource,
): DocumentDiff {
  const changes = diff.changes.map((change) => {
    if (!change.innerChanges?.length) return change;
    const widened = merge(change.innerChanges.map((c) => widen(c, original, modified)));
    const inner = widened.map(([o, m]) => new RangeMapping(toRange(o), toRange(m)));
    return new DetailedLineRangeMapping(change.original, change.modified, inner);
  });
  return { ...diff, changes };
}
