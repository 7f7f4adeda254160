/** Opens an address outside the view; the opener module loads on first use. */
export async function openExternal(url: string): Promise<void> {
  try {
    const { openUrl } = await import('./open-url');
    await openUrl(url);
  } catch (error) {
    console.warn('Could not open', url, error);
  }
}
