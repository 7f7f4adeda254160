import type { DiffDocument } from './diff-types';
import { normalise } from './normalise';
import { copyTuning, defaultTuning, sameTuning, type TuningRecord } from './tuning';

export type Side = 'original' | 'modified';

/** A diff provider of the editor; firing its change emitter makes it compute again. */
export type DiffProvider = { onDidChangeEventEmitter?: { fire(): void } };

/** Creates a plain-text document that the editor's diff worker can read. */
export type ShadowFactory = (text: string) => DiffDocument;

/** Tuning state of one compared pair of documents. */
export type TunedPair = {
  original: DiffDocument;
  modified: DiffDocument;
  tuning: TuningRecord;
  /** Providers that computed a diff for this pair; told to recompute on every tuning change. */
  providers: Set<DiffProvider>;
  /** Normalised copies, created by the first computation whose tuning needs them. */
  shadows?: { original: DiffDocument; modified: DiffDocument };
  /** The texts last written into the shadows. */
  shadowTexts?: { original: string; modified: string };
  /** Each side's last normalised text, with the version and tuning it was made from. */
  normalised: Partial<Record<Side, { version: number; tuning: TuningRecord; text: string }>>;
  released: boolean;
  subscriptions: { dispose(): void }[];
};

export type TuningHandle = {
  /** Stores the tuning when it differs and makes the pair's diffs recompute. */
  set(tuning: TuningRecord): void;
  /** Forgets the pair and releases its shadow documents. */
  dispose(): void;
};

const pairs = new Map<DiffDocument, TunedPair>();
/** Providers that served an original document before its pair was registered. */
const earlyProviders = new WeakMap<DiffDocument, Set<DiffProvider>>();
let shadowFactory: ShadowFactory | undefined;
let warnedEmitter = false;

export function setShadowFactory(factory: ShadowFactory): void {
  shadowFactory = factory;
}

/** The registered pair whose original is `original` and whose partner is `modified`. */
export function pairOf(original: DiffDocument, modified: DiffDocument): TunedPair | undefined {
  const pair = pairs.get(original);
  return pair && pair.modified === modified ? pair : undefined;
}

export function noteUntunedProvider(original: DiffDocument, provider: DiffProvider): void {
  let set = earlyProviders.get(original);
  if (!set) earlyProviders.set(original, (set = new Set()));
  set.add(provider);
}

function recompute(pair: TunedPair): void {
  // Firing re-enters the computation at once, which adds to the set: walk a copy.
  for (const provider of [...pair.providers]) {
    const emitter = provider.onDidChangeEventEmitter;
    if (typeof emitter?.fire === 'function') emitter.fire();
    else if (!warnedEmitter) {
      warnedEmitter = true;
      console.warn(
        'Diff tuning: the diff provider has no change emitter; new options apply on the next edit',
      );
    }
  }
}

function release(pair: TunedPair): void {
  if (pair.released) return;
  pair.released = true;
  if (pairs.get(pair.original) === pair) pairs.delete(pair.original);
  for (const s of pair.subscriptions.splice(0)) s.dispose();
  pair.shadows?.original.dispose();
  pair.shadows?.modified.dispose();
  pair.shadows = undefined;
  pair.shadowTexts = undefined;
  pair.normalised = {};
  pair.providers.clear();
}

function register(original: DiffDocument, modified: DiffDocument): TunedPair {
  const pair: TunedPair = {
    original,
    modified,
    tuning: copyTuning(defaultTuning),
    providers: new Set(earlyProviders.get(original)),
    normalised: {},
    released: false,
    subscriptions: [],
  };
  earlyProviders.delete(original);
  pair.subscriptions.push(
    original.onWillDispose(() => release(pair)),
    modified.onWillDispose(() => release(pair)),
  );
  pairs.set(original, pair);
  return pair;
}

function setTuning(pair: TunedPair, tuning: TuningRecord): void {
  if (pair.released || sameTuning(pair.tuning, tuning)) return;
  pair.tuning = copyTuning(tuning);
  recompute(pair);
}

/** A side's text normalised with the pair's tuning; made again only after an edit or a new tuning. */
export function normalisedText(pair: TunedPair, side: Side): string {
  const doc = pair[side];
  const version = doc.getVersionId();
  const known = pair.normalised[side];
  if (known && known.version === version && known.tuning === pair.tuning) return known.text;
  const text = normalise(doc.getValue(), pair.tuning);
  pair.normalised[side] = { version, tuning: pair.tuning, text };
  return text;
}

/**
 * Puts two normalised texts into the pair's shadow documents, creating them the first time and
 * rewriting only a text that changed. False when no shadow can be made.
 */
export function writeShadows(pair: TunedPair, original: string, modified: string): boolean {
  if (pair.released) return false;
  if (!pair.shadows) {
    if (!shadowFactory) return false;
    pair.shadows = { original: shadowFactory(original), modified: shadowFactory(modified) };
  } else {
    if (pair.shadowTexts?.original !== original) pair.shadows.original.setValue(original);
    if (pair.shadowTexts?.modified !== modified) pair.shadows.modified.setValue(modified);
  }
  pair.shadowTexts = { original, modified };
  return true;
}

/**
 * Registers a compared pair (or finds it again) and sets its tuning. The pair is released when
 * either document is disposed, or through the handle.
 */
export function tuneModels(
  original: DiffDocument,
  modified: DiffDocument,
  tuning: TuningRecord = defaultTuning,
): TuningHandle {
  let pair = pairOf(original, modified);
  if (!pair) {
    const stale = pairs.get(original);
    if (stale) release(stale);
    pair = register(original, modified);
  }
  const own = pair;
  const handle: TuningHandle = {
    set: (next) => setTuning(own, next),
    dispose: () => release(own),
  };
  handle.set(tuning);
  return handle;
}
