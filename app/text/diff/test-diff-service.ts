// Stand-ins for the editor's documents and diff worker, around the real line diff computation
// and the real diff provider class.
import { WorkerBasedDocumentDiffProvider } from 'monaco-editor/editor/browser/widget/diffEditor/diffProviderFactoryService.js';
import { linesDiffComputers } from 'monaco-editor/editor/common/diff/linesDiffComputers.js';
import type { DiffOptions, DocumentDiff } from './diff-types';

let nextId = 1;
const documents = new Map<string, FakeDocument>();

export class FakeDocument {
  readonly id = `doc${nextId++}`;
  readonly uri = { toString: () => `fake:///${this.id}` };
  private text: string;
  private version = 1;
  private disposed = false;
  private disposeListeners: (() => void)[] = [];

  constructor(text: string) {
    this.text = text;
    documents.set(this.uri.toString(), this);
  }
  lines(): string[] {
    return this.text.split(/\r\n|\r|\n/);
  }
  getValue(): string {
    return this.text;
  }
  setValue(text: string): void {
    this.text = text;
    this.version++;
  }
  getVersionId(): number {
    return this.version;
  }
  getAlternativeVersionId(): number {
    return this.version;
  }
  isDisposed(): boolean {
    return this.disposed;
  }
  getLineCount(): number {
    return this.lines().length;
  }
  getLineContent(n: number): string {
    const line = this.lines()[n - 1];
    if (line === undefined) throw new Error(`no line ${n}`);
    return line;
  }
  getLineMaxColumn(n: number): number {
    return this.getLineContent(n).length + 1;
  }
  getFullModelRange() {
    const n = this.getLineCount();
    return {
      startLineNumber: 1,
      startColumn: 1,
      endLineNumber: n,
      endColumn: this.getLineMaxColumn(n),
    };
  }
  onWillDispose(listener: () => void) {
    this.disposeListeners.push(listener);
    return {
      dispose: () => (this.disposeListeners = this.disposeListeners.filter((l) => l !== listener)),
    };
  }
  dispose(): void {
    for (const l of [...this.disposeListeners]) l();
    this.disposed = true;
    documents.delete(this.uri.toString());
  }
}

/** Texts the fake worker was asked to compare, in order. */
export const workerCalls: { original: string; modified: string }[] = [];

/** Lets a test act while the worker is busy (e.g. edit a document). */
export const workerHooks: { beforeAnswer?: () => void | Promise<void> } = {};

const worker = {
  async computeDiff(a: { toString(): string }, b: { toString(): string }, options: DiffOptions) {
    const original = documents.get(a.toString());
    const modified = documents.get(b.toString());
    if (!original || !modified) return null;
    const [x, y] = [original.lines(), modified.lines()];
    workerCalls.push({ original: original.getValue(), modified: modified.getValue() });
    await workerHooks.beforeAnswer?.();
    const result = linesDiffComputers.getDefault().computeDiff(x, y, options);
    return {
      identical: result.changes.length === 0 && result.moves.length === 0,
      quitEarly: result.hitTimeout,
      changes: result.changes,
      moves: result.moves,
    } satisfies DocumentDiff;
  },
};

export function createProvider(): WorkerBasedDocumentDiffProvider {
  return new WorkerBasedDocumentDiffProvider(
    {},
    worker,
    { publicLog2() {} },
    { getValue: () => 0 },
  );
}

export const OPTIONS: DiffOptions = {
  ignoreTrimWhitespace: true,
  maxComputationTimeMs: 5000,
  computeMoves: false,
};

export const NEVER_CANCELLED = { isCancellationRequested: false };
