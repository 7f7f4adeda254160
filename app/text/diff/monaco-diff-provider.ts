import * as providers from 'monaco-editor/editor/browser/widget/diffEditor/diffProviderFactoryService.js';

/** The prototype whose computation the tuning layer wraps, when this editor version has it. */
export function diffProviderPrototype(): { computeDiff?: unknown } | undefined {
  const ns = providers as Record<string, { prototype?: { computeDiff?: unknown } } | undefined>;
  return ns.WorkerBasedDocumentDiffProvider?.prototype;
}
