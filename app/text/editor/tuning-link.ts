/** The comparison-options layer, installed once and loaded with the editor. */
import type * as MonacoApi from 'monaco-editor';
import type { TuningRecord } from '$lib/text/diff/tuning';

export interface TuningSupport {
  supported: boolean;
  tuneModels: (
    original: MonacoApi.editor.ITextModel,
    modified: MonacoApi.editor.ITextModel,
    tuning: TuningRecord,
  ) => void;
}

let installing: Promise<TuningSupport> | null = null;

export function tuningSupport(): Promise<TuningSupport> {
  installing ??= import('$lib/text/diff').then((layer) => ({
    supported: layer.installDiffTuning(),
    tuneModels: layer.tuneModels,
  }));
  return installing;
}
