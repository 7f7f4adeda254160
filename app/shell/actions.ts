/** Cross-cutting DOM behaviour of the shell, as actions. */
import type { Action } from 'svelte/action';
import { allowContextMenu, isEditableTarget, keyEffect } from './keys';

export interface ShellKeyOptions {
  onTool: (n: number) => void;
}

/** Keyboard and context-menu rules, installed on the window in the capture phase. */
export const shellKeys: Action<HTMLElement, ShellKeyOptions> = (node, options) => {
  let current = options;
  const win = node.ownerDocument.defaultView!;
  const onKey = (event: KeyboardEvent) => {
    const focus = node.ownerDocument.activeElement ?? event.target;
    const effect = keyEffect(event, isEditableTarget(focus) || isEditableTarget(event.target));
    if (!effect) return;
    event.preventDefault();
    if (effect.kind === 'tool') {
      event.stopPropagation();
      current.onTool(effect.n);
    }
  };
  const onContextMenu = (event: MouseEvent) => {
    const selection = win.getSelection?.()?.toString() ?? '';
    if (!allowContextMenu(event.target, selection)) event.preventDefault();
  };
  win.addEventListener('keydown', onKey, true);
  win.addEventListener('contextmenu', onContextMenu, true);
  return {
    update(next) {
      current = next;
    },
    destroy() {
      win.removeEventListener('keydown', onKey, true);
      win.removeEventListener('contextmenu', onContextMenu, true);
    },
  };
};

/** Calls `handler` on a pointer press outside the node, or on Escape. */
export const dismiss: Action<HTMLElement, () => void> = (node, handler) => {
  let current = handler;
  const doc = node.ownerDocument;
  const onPointer = (event: PointerEvent) => {
    if (!node.contains(event.target as Node)) current();
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') current();
  };
  doc.addEventListener('pointerdown', onPointer, true);
  doc.addEventListener('keydown', onKey);
  return {
    update(next) {
      current = next;
    },
    destroy() {
      doc.removeEventListener('pointerdown', onPointer, true);
      doc.removeEventListener('keydown', onKey);
    },
  };
};
