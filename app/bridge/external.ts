/** Opens an address outside the view; the opener module loads on first use. */
let opener: Promise<typeof import('./open-url')> | undefined;

export async function openExternal(url: string): Promise<void> {
  try {
    // One shared promise keeps the calls in the order they were made.
    opener ??= import('./open-url');
    const { openUrl } = await opener;
    await openUrl(url);
  } catch (error) {
    opener = undefined;
    console.warn('Could not open', url, error);
  }
}
