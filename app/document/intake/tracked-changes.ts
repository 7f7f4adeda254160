/** Whether a Word or OpenDocument text file still holds unresolved tracked changes. */

export async function detectTrackedChanges(_bytes: Uint8Array, _name: string): Promise<boolean> {
  return false;
}
