/** Opening addresses in the system's default handler. */
import { invoke, isDesktop } from './host';

export async function openUrl(url: string, program?: string): Promise<void> {
  if (isDesktop()) {
    await invoke('open_url', program ? { url, with: program } : { url });
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}
