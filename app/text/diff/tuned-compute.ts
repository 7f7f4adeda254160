import type { Cancellation, DiffDocument, DiffOptions, DocumentDiff } from './diff-types';
import { needsNormalisation } from './normalise';
import { compilePattern } from './pattern-cache';
import { filterByPattern } from './pattern-filter';
import {
  normalisedText,
  noteUntunedProvider,
  pairOf,
  setShadowFactory,
  type DiffProvider,
  type ShadowFactory,
  type TunedPair,
  writeShadows,
} from './tuning-registry';
import { widenToWords } from './word-widening';

export type PlainCompute = (
  this: DiffProvider,
  original: DiffDocument,
  modified: DiffDocument,
  options: DiffOptions,
  cancellation: Cancellation,
) => Promise<DocumentDiff>;

type ProviderPrototype = { computeDiff?: unknown };

const HOOKED = Symbol.for('juxtra.diffTuning.plain');

/** The answer for a computation whose texts were released: no changes, cut short. */
const ABANDONED: DocumentDiff = { identical: false, quitEarly: true, changes: [], moves: [] };

async function computeOnce(
  pair: TunedPair,
  run: (a: DiffDocument, b: DiffDocument) => Promise<DocumentDiff>,
): Promise<DocumentDiff> {
  const { tuning } = pair;
  if (needsNormalisation(tuning)) {
    const a = normalisedText(pair, 'original');
    const b = normalisedText(pair, 'modified');
    if (writeShadows(pair, a, b) && pair.shadows) {
      return run(pair.shadows.original, pair.shadows.modified);
    }
  }
  return run(pair.original, pair.modified);
}

/** The diff of a pair with its tuning in force. */
async function tunedCompute(
  provider: DiffProvider,
  plain: PlainCompute,
  original: DiffDocument,
  modified: DiffDocument,
  options: DiffOptions,
  cancellation: Cancellation,
): Promise<DocumentDiff> {
  const pair = pairOf(original, modified);
  if (!pair) {
    noteUntunedProvider(original, provider);
    return plain.call(provider, original, modified, options, cancellation);
  }
  pair.providers.add(provider);
  const run = (a: DiffDocument, b: DiffDocument) =>
    plain.call(provider, a, b, options, cancellation);
  const released = () => original.isDisposed() || modified.isDisposed();
  for (;;) {
    const tuning = pair.tuning;
    const versions = [original.getVersionId(), modified.getVersionId()];
    const result = await computeOnce(pair, run);
    if (cancellation.isCancellationRequested || released()) return result;
    // A result for older texts or an older tuning would overwrite a newer one: compute again.
    const current =
      versions[0] === original.getVersionId() &&
      versions[1] === modified.getVersionId() &&
      tuning === pair.tuning;
    if (!current) continue;
    return refine(result, pair);
  }
}

function refine(result: DocumentDiff, pair: TunedPair): DocumentDiff {
  const { tuning } = pair;
  const a = (n: number) => pair.original.getLineContent(n);
  const b = (n: number) => pair.modified.getLineContent(n);
  let out = result;
  if (compilePattern(tuning.ignorePattern) && out.changes.length > 0) {
    out = filterByPattern(out, tuning, a, b);
  }
  if (tuning.wordLevel && out.changes.length > 0) out = widenToWords(out, a, b);
  return out;
}

/**
 * Wraps the diff provider's computation so that registered pairs are compared with their
 * tuning. False when the prototype has no computation to wrap.
 */
export function installHook(
  prototype: ProviderPrototype | undefined,
  createShadow: ShadowFactory,
): boolean {
  if (!prototype || typeof prototype.computeDiff !== 'function') return false;
  setShadowFactory(createShadow);
  const marked = prototype as Record<symbol, unknown>;
  if (marked[HOOKED]) return true;
  const plain = prototype.computeDiff as PlainCompute;
  marked[HOOKED] = plain;
  prototype.computeDiff = function (
    this: DiffProvider,
    original: DiffDocument,
    modified: DiffDocument,
    options: DiffOptions,
    cancellation: Cancellation,
  ) {
    return tunedCompute(this, plain, original, modified, options, cancellation).catch(
      (error: unknown) => {
        // The editor worker answers nothing for texts released while it computed (the diff
        // editor closed meanwhile): nobody waits for that result, so it must not become an error.
        const released = original.isDisposed() || modified.isDisposed();
        if (released || cancellation.isCancellationRequested) return ABANDONED;
        throw error;
      },
    );
  };
  return true;
}
