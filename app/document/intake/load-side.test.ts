import { describe, expect, it } from 'vitest';
import { fixture as officeFixture } from '$lib/office/test-support/fixtures';
import { makeZip } from '$lib/text/tool/test-zip';
import { displayNameOf, loadSide, type LoadHooks, type NoticeKind } from './load-side';
import { makePdf, nodeRenderer } from './test-support';

const DOCX_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

/** Hooks that record notices, busy marks and password questions. */
function recorder(options: { passwords?: (string | null)[]; convert?: LoadHooks['convert'] } = {}) {
  const notices: [NoticeKind, string, number?][] = [];
  const marks: string[] = [];
  const questions: [string, boolean][] = [];
  const passwords = [...(options.passwords ?? [])];
  const hooks: LoadHooks = {
    notify: (kind, text, duration) =>
      notices.push(duration === undefined ? [kind, text] : [kind, text, duration]),
    setConverting: (on) => marks.push(`converting ${on}`),
    setOpening: (on) => marks.push(`opening ${on}`),
    askPassword: async (name, retry) => {
      questions.push([name, retry]);
      return passwords.shift() ?? null;
    },
    convert: options.convert,
    open: nodeRenderer,
  };
  return { hooks, notices, marks, questions };
}

const pdfFile = async (name: string, pages: string[][]) =>
  new File([(await makePdf(pages)) as BlobPart], name, { type: 'application/pdf' });

/** A host that converts every office file to the given PDF bytes. */
const hostConverting = (bytes: Uint8Array) => ({
  desktop: () => true,
  convertLocally: async () => bytes,
});

describe('loading a side', () => {
  it('loads only the first of several files', async () => {
    const { hooks, notices, marks } = recorder();
    const first = await pdfFile('first.pdf', [['Hello there']]);
    const second = await pdfFile('second.pdf', [['Other']]);
    const side = await loadSide([first, second], hooks);
    expect(side?.document.file).toBe(first);
    expect(side?.displayName).toBe('first.pdf');
    expect(side?.trackedChanges).toBe(false);
    expect(notices).toEqual([]);
    expect(marks).toEqual(['opening true', 'opening false']);
    await side?.document.doc.destroy();
  });

  it.each([
    [
      'a text file',
      new File(['hello'], 'notes.txt', { type: 'text/plain' }),
      'notes.txt isn’t a PDF. Drop a PDF, or a Word, PowerPoint or OpenDocument file to convert.',
    ],
    [
      'a picture',
      new File([new Uint8Array(8)], 'scan.png', { type: 'image/png' }),
      'scan.png isn’t a PDF. Drop a PDF, or a Word, PowerPoint or OpenDocument file to convert.',
    ],
    [
      'a text file named .pdf',
      new File(['hello'], 'notes.pdf', { type: '' }),
      /^notes\.pdf could not be opened as a PDF — .+\.$/,
    ],
  ])('refuses %s with an error notice and no result', async (_label, file, text) => {
    const { hooks, notices } = recorder();
    expect(await loadSide([file], hooks)).toBeNull();
    expect(notices).toHaveLength(1);
    expect(notices[0][0]).toBe('error');
    expect(notices[0][1]).toMatch(text);
  });

  it('reports a document that opens but cannot be read', async () => {
    const { hooks, notices, marks } = recorder();
    hooks.open = {
      ...nodeRenderer,
      extract: async () => {
        throw new TypeError('undefined is not a function');
      },
    };
    expect(await loadSide([await pdfFile('odd.pdf', [['Text']])], hooks)).toBeNull();
    expect(notices).toEqual([['error', 'odd.pdf could not be read.']]);
    expect(marks).toEqual(['opening true', 'opening false']);
  });

  it('warns about a document without selectable text but loads it', async () => {
    const { hooks, notices } = recorder();
    const side = await loadSide([await pdfFile('scan.pdf', [[]])], hooks);
    expect(side?.document.text.tokens).toEqual([]);
    expect(notices).toEqual([
      [
        'warning',
        'No selectable text found in scan.pdf — it is likely a scan, so a text comparison has nothing to match on.',
      ],
    ]);
    await side?.document.doc.destroy();
  });

  it('converts an office file, keeping the user’s name and warning about tracked changes', async () => {
    const docx = await makeZip([
      { name: 'word/document.xml', text: '<w:document><w:body><w:p/></w:body></w:document>' },
      { name: 'word/footer1.xml', text: '<w:ftr><w:p><w:ins w:id="1"/></w:p></w:ftr>' },
    ]);
    const { hooks, notices, marks } = recorder({
      convert: hostConverting(await makePdf([['Converted text']])),
    });
    const side = await loadSide(
      [new File([docx as BlobPart], 'contract.docx', { type: DOCX_TYPE })],
      hooks,
    );
    expect(side?.document.file.name).toBe('contract.pdf');
    expect(side?.displayName).toBe('contract.docx');
    expect(side?.trackedChanges).toBe(true);
    expect(displayNameOf(side!.document.file)).toBe('contract.docx');
    expect(notices).toEqual([
      [
        'warning',
        'contract.docx has unresolved tracked changes, so deleted and inserted text may both be compared. Accept or reject them in Word first.',
        12000,
      ],
    ]);
    expect(marks).toEqual([
      'converting true',
      'opening true',
      'converting false',
      'opening false',
      'opening true',
      'opening false',
    ]);
    await side?.document.doc.destroy();
  });

  it.each([
    [
      'the host’s failure',
      async () => {
        throw new Error('soffice exited with status 1');
      },
      [
        'error',
        'slides.pptx could not be converted to PDF on this computer. soffice exited with status 1',
      ],
    ],
    [
      'a declined upload',
      async () => {
        const { NoLocalConverterError } = await import('$lib/bridge');
        throw new NoLocalConverterError('no-converter');
      },
      null,
    ],
  ])('stops on %s and clears the marks', async (_label, convertLocally, notice) => {
    const { hooks, notices, marks } = recorder({
      convert: { desktop: () => true, convertLocally, askConsent: async () => false },
    });
    const file = new File([new Uint8Array(4)], 'slides.pptx', { type: '' });
    expect(await loadSide([file], hooks)).toBeNull();
    expect(notices).toEqual(notice ? [notice] : []);
    expect(marks.slice(-2)).toEqual(['converting false', 'opening false']);
  });

  it('asks for an encrypted workbook’s password, then refuses it as not a PDF', async () => {
    const { hooks, notices, questions } = recorder({ passwords: ['wrong', 'open sesame'] });
    const file = new File([officeFixture('agile-sha1.xlsx') as BlobPart], 'Budget.xlsx');
    expect(await loadSide([file], hooks)).toBeNull();
    expect(questions).toEqual([
      ['Budget.xlsx', false],
      ['Budget.xlsx', true],
    ]);
    expect(notices).toEqual([
      [
        'error',
        'Budget.xlsx isn’t a PDF. Drop a PDF, or a Word, PowerPoint or OpenDocument file to convert.',
      ],
    ]);
  });

  it('stops silently when the password of an encrypted document is not given', async () => {
    const { hooks, notices } = recorder({ passwords: [null] });
    const file = new File([officeFixture('agile-sha512.docx') as BlobPart], 'Offer.docx');
    expect(await loadSide([file], hooks)).toBeNull();
    expect(notices).toEqual([]);
  });
});
