/** Whether a Word or OpenDocument text file still holds unresolved tracked changes. */
import { readZipParts } from './zip-parts';

const DOCX_PARTS = /^word\/(document|header\d*|footer\d*|footnotes|endnotes)\.xml$/;
const DOCX_MARKS = /<w:(ins|del|moveFrom|moveTo)[\s/>]/;
const ODT_MARK = /<text:changed-region[\s/>]/;

/** Never fails: an unreadable package has no tracked changes. */
export async function detectTrackedChanges(bytes: Uint8Array, name: string): Promise<boolean> {
  const lower = name.toLowerCase();
  try {
    if (lower.endsWith('.docx')) {
      return await readZipParts(
        bytes,
        (part) => DOCX_PARTS.test(part),
        (xml) => DOCX_MARKS.test(xml),
      );
    }
    if (lower.endsWith('.odt')) {
      return await readZipParts(
        bytes,
        (part) => part === 'content.xml',
        (xml) => ODT_MARK.test(xml),
      );
    }
  } catch {
    // Unreadable package.
  }
  return false;
}
