import { describe, expect, it } from 'vitest';
import { docxText, documentXmlText } from './docx-text';
import { makeZip } from './test-zip';
import { readZipEntry, ZipError } from './zip-entry';

const body = (inner: string) =>
  `<?xml version="1.0"?><w:document xmlns:w="x"><w:body>${inner}</w:body></w:document>`;

describe('documentXmlText', () => {
  it.each([
    [
      'runs in order',
      '<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t xml:space="preserve"> world</w:t></w:r></w:p>',
      'Hello world\n\n',
    ],
    ['tabs between runs', '<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>', 'a\tb\n\n'],
    [
      'tab stops are no tabs',
      '<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr><w:r><w:t>x</w:t></w:r></w:p>',
      'x\n\n',
    ],
    ['empty paragraphs', '<w:p/><w:p></w:p>', '\n\n\n\n'],
    [
      'entities',
      '<w:p><w:r><w:t>&lt;a&gt; &amp; &#233;&#x1F600;</w:t></w:r></w:p>',
      '<a> & é😀\n\n',
    ],
    [
      'deleted text is left out',
      '<w:p><w:del><w:r><w:delText>old</w:delText></w:r></w:del><w:r><w:t>new</w:t></w:r></w:p>',
      'new\n\n',
    ],
    ['other prefixes are ignored', '<w:p><m:t>math</m:t><w:r><w:t>t</w:t></w:r></w:p>', 't\n\n'],
  ])('%s', (_, inner, text) => {
    expect(documentXmlText(body(inner))).toBe(text);
  });
});

describe('docxText', () => {
  const xml = body(
    '<w:p><w:r><w:t>Line one</w:t></w:r></w:p><w:p><w:r><w:t>Line two</w:t></w:r></w:p>',
  );

  it.each([true, false])('reads word/document.xml (deflated: %s)', async (deflate) => {
    const zip = await makeZip([
      { name: '[Content_Types].xml', text: '<Types/>' },
      { name: 'word/document.xml', text: xml, deflate },
    ]);
    expect(await docxText(zip)).toBe('Line one\n\nLine two\n\n');
  });

  it('refuses an archive without the document part and bytes that are no archive', async () => {
    const zip = await makeZip([{ name: 'other.xml', text: '<x/>' }]);
    await expect(docxText(zip)).rejects.toThrow('no document text');
    await expect(docxText(new TextEncoder().encode('plain text'))).rejects.toThrow(ZipError);
  });

  it('stops inflating an entry beyond the limit', async () => {
    const big = new Uint8Array(200_000).fill(65);
    const zip = await makeZip([{ name: 'word/document.xml', text: big, deflate: true }]);
    await expect(readZipEntry(zip, 'word/document.xml', 100_000)).rejects.toThrow('too large');
    expect((await readZipEntry(zip, 'word/document.xml'))?.length).toBe(200_000);
  });

  it('reports a directory that points outside the archive as damaged', async () => {
    const zip = await makeZip([{ name: 'word/document.xml', text: xml }]);
    const cut = zip.slice();
    // local header offset of the only central entry → far beyond the end
    const central = cut.length - 22 - (46 + 'word/document.xml'.length);
    new DataView(cut.buffer).setUint32(central + 42, 1 << 30, true);
    await expect(docxText(cut)).rejects.toThrow('Damaged');
  });
});
