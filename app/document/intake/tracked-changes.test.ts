import { describe, expect, it } from 'vitest';
import { makeZip } from '$lib/text/tool/test-zip';
import { detectTrackedChanges } from './tracked-changes';

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const body = (inner: string) =>
  `<w:document ${W}><w:body><w:p>${inner}</w:p></w:body></w:document>`;
const run = (text: string) => `<w:r><w:t>${text}</w:t></w:r>`;
const plainDocument = { name: 'word/document.xml', text: body(run('Plain text')) };
const odt = (inner: string) =>
  `<office:document-content><office:body><office:text>${inner}</office:text></office:body></office:document-content>`;

describe('tracked changes', () => {
  it.each([
    [
      'an insertion only in a footer',
      'a.docx',
      [
        plainDocument,
        {
          name: 'word/footer2.xml',
          text: `<w:ftr ${W}><w:p><w:ins w:id="1" w:author="A">${run('x')}</w:ins></w:p></w:ftr>`,
        },
      ],
      true,
    ],
    [
      'a deletion in the body, deflated',
      'a.DOCX',
      [
        {
          name: 'word/document.xml',
          text: body(`<w:del w:id="2">${run('gone')}</w:del>`),
          deflate: true,
        },
      ],
      true,
    ],
    [
      'a move in the footnotes',
      'a.docx',
      [
        plainDocument,
        { name: 'word/footnotes.xml', text: `<w:footnotes><w:moveTo w:id="3"/></w:footnotes>` },
      ],
      true,
    ],
    [
      'an insertion in an unnumbered header',
      'a.docx',
      [plainDocument, { name: 'word/header.xml', text: '<w:hdr><w:ins>x</w:ins></w:hdr>' }],
      true,
    ],
    [
      'an insertion in the endnotes',
      'a.docx',
      [plainDocument, { name: 'word/endnotes.xml', text: '<w:endnotes><w:ins\n/></w:endnotes>' }],
      true,
    ],
    ['no revisions', 'a.docx', [plainDocument], false],
    [
      'only look-alike elements',
      'a.docx',
      [
        {
          name: 'word/document.xml',
          text: body(
            '<w:instrText>PAGE</w:instrText><w:delText>x</w:delText><w:moveFromRangeStart w:id="1"/>',
          ),
        },
      ],
      false,
    ],
    [
      'revisions in a part that is not searched',
      'a.docx',
      [plainDocument, { name: 'word/comments.xml', text: '<w:ins w:id="1"/>' }],
      false,
    ],
    [
      'a changed region in an OpenDocument text',
      'a.odt',
      [
        {
          name: 'content.xml',
          text: odt(
            '<text:tracked-changes><text:changed-region text:id="c1"><text:insertion/></text:changed-region></text:tracked-changes>',
          ),
          deflate: true,
        },
      ],
      true,
    ],
    [
      'an OpenDocument text without changes',
      'a.odt',
      [{ name: 'content.xml', text: odt('<text:p>Hello</text:p>') }],
      false,
    ],
    [
      'a Word package under another name',
      'a.doc',
      [{ name: 'word/document.xml', text: body('<w:ins/>') }],
      false,
    ],
  ])('%s', async (_label, name, entries, expected) => {
    expect(await detectTrackedChanges(await makeZip(entries), name)).toBe(expected);
  });

  it.each([
    ['not a ZIP package', new TextEncoder().encode('<w:ins>')],
    ['an empty file', new Uint8Array()],
  ])('answers false for %s', async (_label, bytes) => {
    expect(await detectTrackedChanges(bytes, 'broken.docx')).toBe(false);
  });
});
