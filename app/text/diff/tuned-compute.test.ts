import { WorkerBasedDocumentDiffProvider } from 'monaco-editor/editor/browser/widget/diffEditor/diffProviderFactoryService.js';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { DiffDocument, DocumentDiff, TextSpan } from './diff-types';
import {
  createProvider,
  FakeDocument,
  NEVER_CANCELLED,
  OPTIONS,
  workerCalls,
  workerHooks,
} from './test-diff-service';
import { normalise } from './normalise';
import { installHook } from './tuned-compute';
import { defaultTuning, type TuningRecord } from './tuning';
import { tuneModels } from './tuning-registry';

const shadows: FakeDocument[] = [];
beforeAll(() => {
  const installed = installHook(WorkerBasedDocumentDiffProvider.prototype, (text) => {
    const doc = new FakeDocument(text);
    shadows.push(doc);
    return doc as unknown as DiffDocument;
  });
  expect(installed).toBe(true);
});
afterEach(() => {
  workerCalls.length = 0;
  workerHooks.beforeAnswer = undefined;
});

const tune = (t: Partial<TuningRecord>): TuningRecord => ({ ...defaultTuning, ...t });
const asDoc = (d: FakeDocument) => d as unknown as DiffDocument;
const span = (r: TextSpan) =>
  `${r.startLineNumber}:${r.startColumn}-${r.endLineNumber}:${r.endColumn}`;

/** Changes as 'original lines -> modified lines [inner changes]'. */
function summary(diff: DocumentDiff): string[] {
  return diff.changes.map((c) => {
    const inner = (c.innerChanges ?? []).map(
      (i) => `${span(i.originalRange)}>${span(i.modifiedRange)}`,
    );
    return `${c.original.startLineNumber}-${c.original.endLineNumberExclusive}>${c.modified.startLineNumber}-${c.modified.endLineNumberExclusive} [${inner.join(' ')}]`;
  });
}

async function compare(a: string, b: string, tuning?: TuningRecord) {
  const original = new FakeDocument(a);
  const modified = new FakeDocument(b);
  if (tuning) tuneModels(asDoc(original), asDoc(modified), tuning);
  const diff = await createProvider().computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
  return { diff, original, modified };
}

const HEAD = 'Notes for the team\n';
const TAIL = '\nSee you there';
const TIME = '\\d+:\\d\\d';

describe('tuned computation', () => {
  it.each([
    ['ignore case', tune({ ignoreCase: true }), 'Hello World', 'hello world', []],
    [
      'case counts without it: H and W apart',
      tune({}),
      'Hello World',
      'hello world',
      ['2-3>2-3 [2:1-2:2>2:1-2:2 2:7-2:8>2:7-2:8]'],
    ],
    [
      'quote and dash style',
      tune({ ignoreQuoteStyle: true }),
      '\u201CDone\u201D \u2013 today',
      '"Done" - today',
      [],
    ],
    [
      'pattern: only the times differ',
      tune({ ignorePattern: TIME }),
      'Meeting at 10:30 today',
      'Meeting at 9:45 today',
      [],
    ],
    [
      'pattern and case together',
      tune({ ignorePattern: TIME, ignoreCase: true }),
      'Meeting at 10:30 TODAY',
      'meeting at 9:45 today',
      [],
    ],
    ['word widening', tune({ wordLevel: true }), 'foobar', 'foobaz', ['2-3>2-3 [2:1-2:7>2:1-2:7]']],
    [
      'word widening merges changes inside one word',
      tune({ wordLevel: true }),
      'abcdefgh',
      'aXcdefgY',
      ['2-3>2-3 [2:1-2:9>2:1-2:9]'],
    ],
    [
      'word widening stops at other characters',
      tune({ wordLevel: true }),
      'call foo_bar(1)',
      'call foo_baz(12)',
      ['2-3>2-3 [2:6-2:15>2:6-2:16]'],
    ],
    [
      'word widening over astral letters',
      tune({ wordLevel: true }),
      'x \u{1D400}\u{1D401}a y',
      'x \u{1D400}\u{1D401}b y',
      ['2-3>2-3 [2:3-2:8>2:3-2:8]'],
    ],
  ])('%s', async (_name, tuning, a, b, expected) => {
    const { diff } = await compare(HEAD + a + TAIL, HEAD + b + TAIL, tuning);
    expect(summary(diff)).toEqual(expected);
    expect(diff.identical).toBe(expected.length === 0);
  });

  it('keeps every inner change when the lines still differ once the matches are deleted', async () => {
    const a = HEAD + 'Meeting at 10:30 today' + TAIL;
    const b = HEAD + 'Meeting at 9:45 tomorrow' + TAIL;
    const tuning = tune({ ignorePattern: TIME });
    const masked = await compare(normalise(a, tuning), normalise(b, tuning));
    const tuned = await compare(a, b, tuning);
    expect(summary(tuned.diff)).toEqual(summary(masked.diff));
    expect(tuned.diff.changes[0].innerChanges!.length).toBeGreaterThan(0);
  });

  it('gives exactly the untuned result for an invalid pattern', async () => {
    const a = HEAD + 'Meeting at 10:30 today' + TAIL;
    const b = HEAD + 'Meeting at 9:45 today' + TAIL;
    const plain = await compare(a, b);
    const tuned = await compare(a, b, tune({ ignorePattern: '(' }));
    expect(summary(tuned.diff)).toEqual(summary(plain.diff));
    expect(tuned.diff.identical).toBe(false);
  });

  it('drops only the pattern-only inner changes of a multi-line change', async () => {
    const a = 'x\nstarts at 10:30 in the big hall\nalpha beta gamma\ny';
    const b = 'x\nstarts at 9:45 in the big hall\nalpha BETA gamma\ny';
    const { diff } = await compare(a, b, tune({ ignorePattern: TIME }));
    expect(summary(diff)).toEqual(['2-4>2-4 [3:7-3:11>3:7-3:11]']);
    const t = tune({ ignorePattern: TIME });
    const masked = await compare(normalise(a, t), normalise(b, t));
    expect(summary(masked.diff)[0]).toMatch(/\[2:\d+-2:\d+>/);
  });

  it('compares normalised shadow copies and never touches the real documents', async () => {
    const a = 'One \u201Cquote\u201D\nTwo';
    const b = 'ONE "quote"\nTwo';
    const { diff, original, modified } = await compare(
      a,
      b,
      tune({ ignoreCase: true, ignoreQuoteStyle: true }),
    );
    expect(diff.identical).toBe(true);
    expect(workerCalls.at(-1)).toEqual({
      original: 'one "quote"\ntwo',
      modified: 'one "quote"\ntwo',
    });
    expect([original.getValue(), modified.getValue()]).toEqual([a, b]);
  });

  it('creates shadows only for tunings that need them, rewrites them on change, releases them', async () => {
    const before = shadows.length;
    const { original, modified } = await compare(
      'a',
      'b',
      tune({ wordLevel: true, ignorePattern: '(' }),
    );
    expect(shadows.length).toBe(before);
    const handle = tuneModels(asDoc(original), asDoc(modified), tune({ ignoreCase: true }));
    const provider = createProvider();
    await provider.computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    const made = shadows.slice(before);
    expect(made.map((s) => s.getValue())).toEqual(['a', 'b']);
    const versions = made.map((s) => s.getVersionId());
    modified.setValue('B');
    await provider.computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    expect(made.map((s) => s.getValue())).toEqual(['a', 'b']);
    expect(made.map((s) => s.getVersionId())).toEqual(versions);
    modified.setValue('C');
    await provider.computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    expect(made.map((s) => s.getVersionId())).toEqual([versions[0], versions[1] + 1]);
    handle.set(defaultTuning);
    expect(made.every((s) => !s.isDisposed())).toBe(true);
    original.dispose();
    expect(made.every((s) => s.isDisposed())).toBe(true);
    expect(shadows.length).toBe(before + 2);
  });

  it('computes plain diffs for pairs that were never registered', async () => {
    const tunedPartner = new FakeDocument('Hello');
    const original = new FakeDocument('Hello');
    tuneModels(asDoc(original), asDoc(tunedPartner), tune({ ignoreCase: true }));
    const other = new FakeDocument('hello');
    const diff = await createProvider().computeDiff(original, other, OPTIONS, NEVER_CANCELLED);
    expect(diff.identical).toBe(false);
  });
});

describe('recomputation', () => {
  it('tells every provider of the pair to recompute once per change of tuning', async () => {
    const original = new FakeDocument('Hello');
    const modified = new FakeDocument('hello');
    const handle = tuneModels(asDoc(original), asDoc(modified));
    const providers = [createProvider(), createProvider()];
    const results: boolean[] = [];
    const fired = providers.map((provider) => {
      const listener = vi.fn(() => {
        // The editor recomputes synchronously from inside the event.
        void provider
          .computeDiff(original, modified, OPTIONS, NEVER_CANCELLED)
          .then((d) => results.push(d.identical));
      });
      provider.onDidChangeEventEmitter.fire = listener;
      return listener;
    });
    for (const p of providers) await p.computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    handle.set(tune({ ignoreCase: true }));
    handle.set(tune({ ignoreCase: true }));
    await vi.waitFor(() => expect(results).toEqual([true, true]));
    expect(fired.map((f) => f.mock.calls.length)).toEqual([1, 1]);
  });

  it('reaches a provider that computed before the pair was registered', async () => {
    const original = new FakeDocument('A');
    const modified = new FakeDocument('a');
    const provider = createProvider();
    const fire = vi.fn();
    provider.onDidChangeEventEmitter.fire = fire;
    await provider.computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    tuneModels(asDoc(original), asDoc(modified), tune({ ignoreCase: true }));
    expect(fire).toHaveBeenCalledTimes(1);
  });

  it('computes again when a document was edited while the worker was busy', async () => {
    const original = new FakeDocument('alpha\nbeta');
    const modified = new FakeDocument('alpha\nbeta');
    tuneModels(asDoc(original), asDoc(modified), tune({ ignoreCase: true }));
    let edits = 0;
    workerHooks.beforeAnswer = () => {
      if (edits++ === 0) modified.setValue('alpha\nGAMMA');
    };
    const diff = await createProvider().computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    expect(workerCalls.map((c) => c.modified)).toEqual(['alpha\nbeta', 'alpha\ngamma']);
    expect(summary(diff)).toEqual(['2-3>2-3 [2:1-2:5>2:1-2:6]']);
  });

  it('computes again when the tuning changed while the worker was busy', async () => {
    const original = new FakeDocument('x\nStart 10:30\ny');
    const modified = new FakeDocument('x\nstart 9:45\ny');
    const handle = tuneModels(asDoc(original), asDoc(modified), tune({ ignoreCase: true }));
    let changed = false;
    workerHooks.beforeAnswer = () => {
      if (!changed) handle.set(tune({ ignoreCase: true, ignorePattern: TIME }));
      changed = true;
    };
    const diff = await createProvider().computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    expect(diff.identical).toBe(true);
  });

  /** A provider whose editor worker has no answer, releasing `release` first (as a closing editor does). */
  const answerless = (release?: FakeDocument) =>
    new WorkerBasedDocumentDiffProvider(
      {},
      {
        async computeDiff() {
          release?.dispose();
          return null;
        },
      },
      { publicLog2() {} },
      { getValue: () => 0 },
    );

  it.each([
    ['a registered pair', true],
    ['a plain pair', false],
  ])(
    'answers "cut short" when the texts of %s are released during the computation',
    async (_, tuned) => {
      const original = new FakeDocument('one\ntwo');
      const modified = new FakeDocument('one\nthree');
      if (tuned) tuneModels(asDoc(original), asDoc(modified), tune({ ignoreCase: true }));
      const diff = await answerless(original).computeDiff(
        original,
        modified,
        OPTIONS,
        NEVER_CANCELLED,
      );
      expect(diff).toMatchObject({ quitEarly: true, changes: [] });
    },
  );

  it('still fails when the worker has no answer for texts that are alive', async () => {
    const original = new FakeDocument('one\ntwo');
    const modified = new FakeDocument('one\nthree');
    await expect(
      answerless().computeDiff(original, modified, OPTIONS, NEVER_CANCELLED),
    ).rejects.toThrow('no diff result available');
  });

  it('returns the result untouched when a document is released meanwhile', async () => {
    const original = new FakeDocument('at 10:30');
    const modified = new FakeDocument('at 9:45');
    tuneModels(asDoc(original), asDoc(modified), tune({ ignorePattern: TIME }));
    workerHooks.beforeAnswer = () => original.dispose();
    const diff = await createProvider().computeDiff(original, modified, OPTIONS, NEVER_CANCELLED);
    expect(diff.changes).toHaveLength(1);
  });
});
