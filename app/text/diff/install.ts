import { editor } from 'monaco-editor/editor/editor.api.js';
import { diffProviderPrototype } from './monaco-diff-provider';
import { installHook } from './tuned-compute';

let answer: boolean | undefined;

/**
 * Installs the tuning layer around the editor's diff computation, once per process. False when
 * the editor offers no place to hook in: comparisons then run without tuning.
 */
export function installDiffTuning(): boolean {
  if (answer === undefined) {
    answer = installHook(diffProviderPrototype(), (text) => editor.createModel(text));
    if (!answer) {
      console.warn('Diff tuning unavailable: the editor has no diff computation to wrap');
    }
  }
  return answer;
}
