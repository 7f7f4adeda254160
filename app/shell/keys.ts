/** Keyboard and context-menu rules of the shell. */

export type KeyEffect = { kind: 'suppress' } | { kind: 'tool'; n: number } | null;

export interface KeyInput {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

const EDITABLE =
  'input, textarea, select, [contenteditable=""], [contenteditable="true"], ' +
  '[contenteditable="plaintext-only"], .monaco-editor, .jx-selectable';

/** True inside an input, a text area, an editable element, the code editor or `.jx-selectable`. */
export function isEditableTarget(target: EventTarget | null | undefined): boolean {
  const el = target as Element | null | undefined;
  if (!el || typeof (el as Element).closest !== 'function') return false;
  if ((el as HTMLElement).isContentEditable) return true;
  return el.closest(EDITABLE) !== null;
}

/** What a key press does before the tools see it. */
export function keyEffect(event: KeyInput, focusEditable: boolean): KeyEffect {
  const mod = event.ctrlKey || event.metaKey;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (key === 'F5') return { kind: 'suppress' };
  if (!mod) return null;
  if (key === 'r') return { kind: 'suppress' };
  if (key === 'a') return focusEditable ? null : { kind: 'suppress' };
  if (!event.shiftKey && !event.altKey) {
    const digit = /^[1-5]$/.test(key) ? key : /^Digit([1-5])$/.exec(event.code ?? '')?.[1];
    if (digit) return { kind: 'tool', n: Number(digit) };
  }
  return null;
}

/** Whether the context menu may open: inside editable elements, or over a text selection. */
export function allowContextMenu(target: EventTarget | null, selection: string): boolean {
  return selection !== '' || isEditableTarget(target);
}
