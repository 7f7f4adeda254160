/** Saving exported files: through the host's save dialog, or as a browser download. */
import { toasts } from '../shell/toast.svelte';
import { errorText, fileNameHeaders, invoke, isDesktop } from './host';

export const SAVED_TOAST_DURATION = 8000;

async function blobBytes(blob: Blob): Promise<Uint8Array> {
  return new Uint8Array(await blob.arrayBuffer());
}

export async function saveBlobDesktop(blob: Blob, name: string): Promise<void> {
  let path: unknown;
  try {
    path = await invoke('save_file', await blobBytes(blob), { headers: fileNameHeaders(name) });
  } catch (error) {
    toasts.show(`Could not save the file. ${errorText(error)}`.trimEnd(), 'error');
    return;
  }
  if (path == null) return; // the user cancelled the dialog
  const saved = String(path);
  toasts.show(`Saved to ${saved}`, 'success', SAVED_TOAST_DURATION, {
    label: 'Show in folder',
    run: () => {
      invoke('reveal_saved', { path: saved }).catch(() => {});
    },
  });
}

/** Every export goes through here. */
export function downloadBlob(blob: Blob, name: string): void {
  if (isDesktop()) {
    void saveBlobDesktop(blob, name);
    return;
  }
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

/** The page address for export footers; nothing in the desktop application. */
export function exportPageUrl(): string | undefined {
  if (isDesktop() || typeof location === 'undefined') return undefined;
  return location.href;
}
