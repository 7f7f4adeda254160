import type { editor } from 'monaco-editor';

/** Lines [startLineNumber, endLineNumberExclusive), 1-based. */
export type LineSpan = {
  readonly startLineNumber: number;
  readonly endLineNumberExclusive: number;
};

/** 1-based, end exclusive. */
export type TextSpan = {
  readonly startLineNumber: number;
  readonly startColumn: number;
  readonly endLineNumber: number;
  readonly endColumn: number;
};

export type InnerChange = { readonly originalRange: TextSpan; readonly modifiedRange: TextSpan };

export type LineMapping = {
  readonly original: LineSpan;
  readonly modified: LineSpan;
  readonly innerChanges: readonly InnerChange[] | undefined;
};

/** The diff service's answer for one pair of documents. */
export type DocumentDiff = {
  identical: boolean;
  quitEarly: boolean;
  changes: readonly LineMapping[];
  moves: readonly unknown[];
};

export type DiffOptions = {
  ignoreTrimWhitespace: boolean;
  maxComputationTimeMs: number;
  computeMoves: boolean;
};

export type Cancellation = { readonly isCancellationRequested: boolean };

/** What the tuning layer needs of an editor document. */
export type DiffDocument = Pick<
  editor.ITextModel,
  | 'getValue'
  | 'setValue'
  | 'getVersionId'
  | 'isDisposed'
  | 'getLineContent'
  | 'getLineCount'
  | 'onWillDispose'
  | 'dispose'
>;

/** Text of a 1-based line. */
export type LineSource = (lineNumber: number) => string;
