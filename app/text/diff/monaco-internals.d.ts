// Types for the few internal modules of the pinned monaco-editor that the tuning layer uses.

declare module 'monaco-editor/editor/browser/widget/diffEditor/diffProviderFactoryService.js' {
  type DocumentDiff = import('./diff-types').DocumentDiff;
  type DiffOptions = import('./diff-types').DiffOptions;
  type Cancellation = import('./diff-types').Cancellation;

  export class WorkerBasedDocumentDiffProvider {
    constructor(options: object, ...services: unknown[]);
    onDidChangeEventEmitter: { fire(): void };
    computeDiff(
      original: unknown,
      modified: unknown,
      options: DiffOptions,
      cancellation: Cancellation,
    ): Promise<DocumentDiff>;
    dispose(): void;
  }
}

declare module 'monaco-editor/editor/common/core/range.js' {
  export class Range {
    constructor(
      startLineNumber: number,
      startColumn: number,
      endLineNumber: number,
      endColumn: number,
    );
    readonly startLineNumber: number;
    readonly startColumn: number;
    readonly endLineNumber: number;
    readonly endColumn: number;
  }
}

declare module 'monaco-editor/editor/common/core/ranges/lineRange.js' {
  export class LineRange {
    constructor(startLineNumber: number, endLineNumberExclusive: number);
    readonly startLineNumber: number;
    readonly endLineNumberExclusive: number;
  }
}

declare module 'monaco-editor/editor/common/diff/rangeMapping.js' {
  type LineSpan = import('./diff-types').LineSpan;
  type TextSpan = import('./diff-types').TextSpan;
  type InnerChange = import('./diff-types').InnerChange;

  export class RangeMapping {
    constructor(originalRange: TextSpan, modifiedRange: TextSpan);
    readonly originalRange: TextSpan;
    readonly modifiedRange: TextSpan;
  }
  export class DetailedLineRangeMapping {
    constructor(
      original: LineSpan,
      modified: LineSpan,
      innerChanges: readonly InnerChange[] | undefined,
    );
    readonly original: LineSpan;
    readonly modified: LineSpan;
    readonly innerChanges: readonly InnerChange[] | undefined;
  }
}

declare module 'monaco-editor/editor/common/diff/linesDiffComputers.js' {
  type DiffOptions = import('./diff-types').DiffOptions;
  type LineMapping = import('./diff-types').LineMapping;
  type LineSpan = import('./diff-types').LineSpan;

  export type MovedText = {
    lineRangeMapping: { original: LineSpan; modified: LineSpan };
    changes: readonly LineMapping[];
  };
  export type LinesDiff = {
    changes: readonly LineMapping[];
    moves: readonly MovedText[];
    hitTimeout: boolean;
  };
  export const linesDiffComputers: {
    getDefault(): {
      computeDiff(original: string[], modified: string[], options: DiffOptions): LinesDiff;
    };
  };
}
