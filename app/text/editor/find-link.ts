/** Keeps the find fields of all editors in step with the shared find settings. */
import type * as MonacoApi from 'monaco-editor';
import {
  loadFindSettings,
  sameFindSettings,
  saveFindSettings,
  type FindSettings,
} from './find-settings';

type Editor = MonacoApi.editor.ICodeEditor;

interface FindState extends FindSettings {
  isRevealed: boolean;
  onFindReplaceStateChange: (
    listener: (e: Record<string, boolean>) => void,
  ) => MonacoApi.IDisposable;
  change: (values: Partial<FindSettings>, moveCursor: boolean) => void;
}

const stateOf = (editor: Editor): FindState | null =>
  (
    editor.getContribution('editor.contrib.findController') as {
      getState?: () => FindState;
    } | null
  )?.getState?.() ?? null;

const valuesOf = (s: FindState): FindSettings => ({
  searchString: s.searchString,
  replaceString: s.replaceString,
  isRegex: s.isRegex,
  wholeWord: s.wholeWord,
  matchCase: s.matchCase,
  preserveCase: s.preserveCase,
});

const editors = new Set<Editor>();
let shared: FindSettings | null = null;
let applying = 0;

function settings(): FindSettings {
  shared ??= loadFindSettings();
  return shared;
}

function applyTo(editor: Editor): void {
  const state = stateOf(editor);
  if (!state || sameFindSettings(valuesOf(state), settings())) return;
  applying++;
  try {
    state.change({ ...settings() }, false);
  } finally {
    applying--;
  }
}

function take(values: FindSettings, from: Editor): void {
  shared = values;
  saveFindSettings(values);
  for (const other of editors) if (other !== from && stateOf(other)?.isRevealed) applyTo(other);
}

/** Links an editor's find field; dispose to unlink. */
export function linkFind(editor: Editor): MonacoApi.IDisposable {
  const state = stateOf(editor);
  if (!state) return { dispose() {} };
  editors.add(editor);
  const listener = state.onFindReplaceStateChange((e) => {
    if (applying) return;
    if (e.isRevealed && state.isRevealed) {
      if (e.searchString && state.searchString) {
        take({ ...settings(), searchString: state.searchString }, editor);
      }
      applyTo(editor);
      return;
    }
    if (!state.isRevealed) return;
    const changed =
      e.searchString ||
      e.replaceString ||
      e.isRegex ||
      e.wholeWord ||
      e.matchCase ||
      e.preserveCase;
    if (changed) take(valuesOf(state), editor);
  });
  return {
    dispose() {
      listener.dispose();
      editors.delete(editor);
    },
  };
}
