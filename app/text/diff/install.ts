import type { editor } from 'monaco-editor';
import type { TuningRecord } from './tuning';

/** Installs the tuning layer around the editor's diff computation (work in progress). */
export function installDiffTuning(): boolean {
  return false;
}

export function tuneModels(
  _original: editor.ITextModel,
  _modified: editor.ITextModel,
  _tuning: TuningRecord,
): void {}
