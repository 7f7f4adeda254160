/** Closing a popup on Escape or on a click outside it (a click that began inside does not count). */
import type { Attachment } from 'svelte/attachments';

export function dismissable(onClose: () => void, options: { escape?: boolean } = {}): Attachment {
  return (node) => {
    const el = node as HTMLElement;
    let downInside: boolean | null = null;
    const onDown = (event: Event) => {
      downInside = el.contains(event.target as Node);
    };
    const onClick = (event: Event) => {
      // Only clicks whose press was seen after the popup opened.
      if (downInside === null) return;
      const began = downInside;
      downInside = null;
      if (!began && !el.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && options.escape !== false && !event.defaultPrevented) {
        event.preventDefault();
        onClose();
      }
    };
    document.addEventListener('pointerdown', onDown, true);
    document.addEventListener('click', onClick, true);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onDown, true);
      document.removeEventListener('click', onClick, true);
      document.removeEventListener('keydown', onKey);
    };
  };
}
