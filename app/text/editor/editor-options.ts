/** Options handed to the code editor's diff editor and single editors. */
import type * as MonacoApi from 'monaco-editor';

export const NARROW_WIDTH = 640;

export interface DiffLayout {
  renderSideBySide: boolean;
  wordWrap: 'on' | 'off';
  hideUnchangedRegions: boolean;
  ignoreTrimWhitespace: boolean;
  showMoves: boolean;
}

const SCROLLBAR = {
  vertical: 'visible',
  horizontal: 'visible',
  alwaysConsumeMouseWheel: false,
} as const;

export function diffEditorOptions(
  layout: DiffLayout,
  narrow: boolean,
  hasComments: boolean,
): MonacoApi.editor.IDiffEditorConstructionOptions {
  const options: MonacoApi.editor.IDiffEditorConstructionOptions = {
    renderSideBySide: layout.renderSideBySide,
    renderSideBySideInlineBreakpoint: 0,
    useInlineViewWhenSpaceIsLimited: false,
    wordWrap: layout.wordWrap,
    hideUnchangedRegions: {
      enabled: layout.hideUnchangedRegions,
      contextLineCount: 3,
      minimumLineCount: 3,
      revealLineCount: 20,
    },
    ignoreTrimWhitespace: layout.ignoreTrimWhitespace,
    experimental: { showMoves: layout.showMoves },
    originalEditable: true,
    readOnly: false,
    automaticLayout: true,
    acceptSuggestionOnEnter: 'off',
    scrollbar: { ...SCROLLBAR },
    scrollBeyondLastLine: false,
    glyphMargin: true,
  };
  if (narrow) {
    Object.assign(options, {
      glyphMargin: hasComments,
      overviewRulerLanes: 0,
      renderOverviewRuler: false,
      lineNumbersMinChars: 2,
      lineDecorationsWidth: 6,
      folding: false,
      renderGutterMenu: false,
      renderMarginRevertIcon: false,
      scrollbar: { ...SCROLLBAR, vertical: 'auto' },
    });
  }
  return options;
}

export const singleEditorOptions = (): MonacoApi.editor.IStandaloneEditorConstructionOptions => ({
  automaticLayout: true,
  acceptSuggestionOnEnter: 'off',
  scrollbar: { ...SCROLLBAR },
  scrollBeyondLastLine: false,
  minimap: { enabled: false },
});
