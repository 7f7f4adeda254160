/** Keys of a comparison view: c toggles the comments, j and k step through the threads. */
import type { Attachment } from 'svelte/attachments';

export interface CommentKeyHandlers {
  toggle: () => void;
  next: () => void;
  previous: () => void;
  /** Whether there are comments to step through. */
  hasComments: () => boolean;
  enabled?: () => boolean;
}

export type CommentKeyEffect = 'toggle' | 'next' | 'previous' | null;

const TYPING =
  'input, textarea, select, [contenteditable]:not([contenteditable="false"]), .monaco-editor';

export function isTypingTarget(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || typeof el.closest !== 'function') return false;
  return el.isContentEditable === true || el.closest(TYPING) !== null;
}

export function commentKeyEffect(
  event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'target'>,
  hasComments: boolean,
): CommentKeyEffect {
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  if (isTypingTarget(event.target)) return null;
  if (event.key === 'c' || event.key === 'C') return 'toggle';
  if (!hasComments) return null;
  if (event.key === 'j') return 'next';
  if (event.key === 'k') return 'previous';
  return null;
}

/** Attach to the tool's root: `{@attach commentKeys({...})}`; listens on the window. */
export function commentKeys(handlers: CommentKeyHandlers): Attachment {
  return () => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || (handlers.enabled && !handlers.enabled())) return;
      const effect = commentKeyEffect(event, handlers.hasComments());
      if (!effect) return;
      event.preventDefault();
      if (effect === 'toggle') handlers.toggle();
      else if (effect === 'next') handlers.next();
      else handlers.previous();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  };
}
