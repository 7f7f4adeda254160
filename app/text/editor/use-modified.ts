/**
 * "Use this change on the left": a button in each change's toolbar that copies the change's
 * modified lines over its original lines.
 */
import type * as MonacoApi from 'monaco-editor';

export const USE_MODIFIED_COMMAND = 'jx.diffEditor.useModified';
export const USE_MODIFIED_TITLE = 'Use this change on the left';

export interface LeftEdit {
  startLineNumber: number;
  startColumn: number;
  endLineNumber: number;
  endColumn: number;
  text: string;
}

/**
 * The edit of the original document for a change with original lines [s, e) of L lines, the
 * modified lines R, and the original's line ending. `lineLength(n)` gives line n's length.
 */
export function leftEdit(
  lineCount: number,
  s: number,
  e: number,
  lines: readonly string[],
  eol: string,
  lineLength: (n: number) => number,
): LeftEdit {
  const joined = lines.join(eol);
  if (e <= lineCount) {
    return {
      startLineNumber: s,
      startColumn: 1,
      endLineNumber: e,
      endColumn: 1,
      text: lines.length > 0 ? joined + eol : '',
    };
  }
  const lastColumn = lineLength(lineCount) + 1;
  if (s > 1) {
    return {
      startLineNumber: s - 1,
      startColumn: lineLength(s - 1) + 1,
      endLineNumber: lineCount,
      endColumn: lastColumn,
      text: lines.length > 0 ? eol + joined : '',
    };
  }
  return {
    startLineNumber: 1,
    startColumn: 1,
    endLineNumber: lineCount,
    endColumn: lastColumn,
    text: joined,
  };
}

interface Pair {
  original: MonacoApi.editor.ITextModel;
  modified: MonacoApi.editor.ITextModel;
}

const pairs = new Set<Pair>();
let installed: Promise<boolean> | null = null;

interface HunkArgument {
  mapping?: {
    original: { startLineNumber: number; endLineNumberExclusive: number };
    modified: { startLineNumber: number; endLineNumberExclusive: number };
  };
  originalUri?: MonacoApi.Uri;
}

function run(arg: HunkArgument | undefined): void {
  const mapping = arg?.mapping;
  if (!mapping || !arg.originalUri) return;
  const uri = arg.originalUri.toString();
  const pair = [...pairs].find((p) => p.original.uri.toString() === uri);
  if (!pair) return;
  const { original, modified } = pair;
  const lines: string[] = [];
  for (let n = mapping.modified.startLineNumber; n < mapping.modified.endLineNumberExclusive; n++) {
    lines.push(modified.getLineContent(n));
  }
  const edit = leftEdit(
    original.getLineCount(),
    mapping.original.startLineNumber,
    mapping.original.endLineNumberExclusive,
    lines,
    original.getEOL(),
    (n) => original.getLineLength(n),
  );
  original.pushStackElement();
  original.pushEditOperations(
    [],
    [
      {
        range: {
          startLineNumber: edit.startLineNumber,
          startColumn: edit.startColumn,
          endLineNumber: edit.endLineNumber,
          endColumn: edit.endColumn,
        },
        text: edit.text,
      },
    ],
    () => null,
  );
  original.pushStackElement();
}

/** Installs the command and its button once; false (with a warning) when there is no hunk toolbar. */
export function installUseModified(monaco: typeof MonacoApi): Promise<boolean> {
  installed ??= (async () => {
    try {
      const [{ MenuRegistry, MenuId }, { ContextKeyExpr }, { Codicon }] = await Promise.all([
        import('monaco-editor/platform/actions/common/actions.js'),
        import('monaco-editor/platform/contextkey/common/contextkey.js'),
        import('monaco-editor/base/common/codicons.js'),
      ]);
      const toolbar = MenuId.DiffEditorHunkToolbar;
      if (!toolbar) throw new Error('no change toolbar');
      monaco.editor.registerCommand(USE_MODIFIED_COMMAND, (_accessor, arg) => run(arg));
      MenuRegistry.appendMenuItem(toolbar, {
        command: { id: USE_MODIFIED_COMMAND, title: USE_MODIFIED_TITLE, icon: Codicon.arrowLeft },
        when: ContextKeyExpr.and(
          ContextKeyExpr.has('diffEditorOriginalWritable'),
          ContextKeyExpr.not('diffEditorInlineMode'),
        ),
        order: 4,
        group: 'primary',
      });
      return true;
    } catch (error) {
      console.warn('"Use this change on the left" is not available:', error);
      return false;
    }
  })();
  return installed;
}

/** Lets the command find a diff editor's documents; dispose when the editor goes. */
export function registerPair(pair: Pair): MonacoApi.IDisposable {
  pairs.add(pair);
  return { dispose: () => void pairs.delete(pair) };
}
