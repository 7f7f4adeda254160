/** The raw text of a .docx: every run's text in order, tabs as tab characters, paragraphs ended by two line feeds. */
import { readZipEntry } from './zip-entry';

const ENTITIES: Record<string, string> = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };

function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (whole, body: string) => {
    if (body[0] === '#') {
      const code =
        body[1] === 'x' || body[1] === 'X' ? parseInt(body.slice(2), 16) : +body.slice(1);
      return code >= 0 && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    }
    return ENTITIES[body] ?? whole;
  });
}

/** The text of the main document part's XML. */
export function documentXmlText(xml: string): string {
  const out: string[] = [];
  const tag = /<(\/?)([A-Za-z_][\w.-]*:)?([\w.-]+)\b[^>]*?(\/?)>/g;
  let inText = false;
  let textStart = 0;
  // Tab stops of a paragraph's properties are no tab characters.
  let tabStops = 0;
  let match: RegExpExecArray | null;
  while ((match = tag.exec(xml))) {
    const [whole, closing, prefix, local, selfClosing] = match;
    if (prefix !== 'w:') continue;
    if (local === 't') {
      if (closing) {
        if (inText) out.push(decodeEntities(xml.slice(textStart, match.index)));
        inText = false;
      } else if (!selfClosing) {
        inText = true;
        textStart = match.index + whole.length;
      }
    } else if (local === 'tabs') {
      if (!selfClosing) tabStops += closing ? -1 : 1;
    } else if (local === 'tab' && !closing && tabStops === 0) {
      out.push('\t');
    } else if (local === 'p' && (closing || selfClosing)) {
      out.push('\n\n');
    }
  }
  return out.join('');
}

export async function docxText(bytes: Uint8Array): Promise<string> {
  const part = await readZipEntry(bytes, 'word/document.xml');
  if (!part) throw new Error('This .docx has no document text.');
  return documentXmlText(new TextDecoder('utf-8').decode(part));
}
