import { describe, expect, it } from 'vitest';
import { openPdf } from './open-pdf';
import { fixture, makePdf, nodeRenderer } from './test-support';
import { LoadCancelled, LoadError } from './types';

const protectedPdf = () =>
  new File([fixture('protected.pdf') as BlobPart], 'secret.pdf', { type: 'application/pdf' });

/** A password callback answering in turn, recording each question. */
function answering(answers: (string | null)[]) {
  const asked: [string, boolean][] = [];
  const ask = async (name: string, retry: boolean) => {
    asked.push([name, retry]);
    return answers.shift() ?? null;
  };
  return { ask, asked };
}

describe('opening a PDF', () => {
  it('opens, extracts the text and keeps its own bytes', async () => {
    const bytes = await makePdf([['First page'], ['Second page']]);
    const file = new File([bytes as BlobPart], 'two.pdf', { type: 'application/pdf' });
    const loaded = await openPdf(file, undefined, nodeRenderer);
    expect(loaded.file).toBe(file);
    expect(loaded.bytes).toEqual(bytes);
    expect(loaded.doc.numPages).toBe(2);
    expect(loaded.text.tokens.map((t) => [t.page, t.text])).toEqual([
      [1, 'First'],
      [1, 'page'],
      [2, 'Second'],
      [2, 'page'],
    ]);
    expect(loaded.password).toBeUndefined();
    // The renderer worked on a copy: the kept bytes open again.
    const again = await openPdf(
      new File([loaded.bytes as BlobPart], 'again.pdf'),
      undefined,
      nodeRenderer,
    );
    expect(again.doc.numPages).toBe(2);
    await Promise.all([loaded.doc.destroy(), again.doc.destroy()]);
  });

  it('asks again after a wrong password with the retry flag, then opens', async () => {
    const { ask, asked } = answering(['wrong', 'Juxtra-2026']);
    const loaded = await openPdf(protectedPdf(), ask, nodeRenderer);
    expect(asked).toEqual([
      ['secret.pdf', false],
      ['secret.pdf', true],
    ]);
    expect(loaded.password).toBe('Juxtra-2026');
    expect(loaded.text.text).toBe('Protected agreement');
    await loaded.doc.destroy();
  });

  it.each([
    ['cancel at once', [null], 1],
    ['cancel after a wrong password', ['wrong', null], 2],
  ])('is cancelled silently on %s', async (_label, answers, questions) => {
    const { ask, asked } = answering(answers);
    await expect(openPdf(protectedPdf(), ask, nodeRenderer)).rejects.toBeInstanceOf(LoadCancelled);
    expect(asked).toHaveLength(questions);
  });

  it('is cancelled at once without a password callback', async () => {
    await expect(openPdf(protectedPdf(), undefined, nodeRenderer)).rejects.toBeInstanceOf(
      LoadCancelled,
    );
  });

  it.each([
    ['a text file renamed', new TextEncoder().encode('Just some notes, not a PDF at all.')],
    ['an empty file', new Uint8Array()],
  ])('refuses %s with the renderer’s reason', async (_label, bytes) => {
    const file = new File([bytes as BlobPart], 'notes.pdf', { type: 'application/pdf' });
    const error = await openPdf(file, undefined, nodeRenderer).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(LoadError);
    expect((error as Error).message).toMatch(
      /^notes\.pdf could not be opened as a PDF — \S.*[^.]\.$/,
    );
  });
});
