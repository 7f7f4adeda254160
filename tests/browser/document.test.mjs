// End-to-end tests of the document tool in Chromium, against build/view served with the host's
// content security policy. Needs a fresh "npm run build"; the password case needs qpdf.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { openPage, startHarness } from './harness.mjs';

let harness;
let current;
let scratch;

before(async () => {
  harness = await startHarness();
  scratch = mkdtempSync(join(tmpdir(), 'jx-document-'));
});
after(async () => {
  await harness?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

afterEach(async () => {
  if (!current) return;
  const { context, problems, outside } = current;
  const violations = await current.violations().catch(() => []);
  current = undefined;
  await context.close();
  assert.deepEqual(violations, [], 'content security policy violations');
  assert.deepEqual(problems, [], 'console errors');
  assert.deepEqual(outside, [], 'requests off the machine');
});

async function openTool(options) {
  current = await openPage(harness, options);
  await current.load('/pdf/');
  return current.page;
}

/**
 * An A4 PDF from pages of lines. A line is a string (body text, 11 pt) or
 * { text, size, rise } for smaller or raised text following the previous item on the same line.
 */
async function makePdf(pages) {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (const lines of pages) {
    const page = pdf.addPage([595, 842]);
    let y = 780;
    for (const line of lines) {
      const parts = Array.isArray(line) ? line : [line];
      let x = 60;
      if (typeof parts[0] === 'object' && parts[0].at !== undefined) y = parts[0].at;
      for (const part of parts) {
        const { text, size = 11, rise = 0 } = typeof part === 'string' ? { text: part } : part;
        page.drawText(text, { x, y: y + rise, size, font });
        x += font.widthOfTextAtSize(text, size);
      }
      y -= 16;
    }
  }
  return Buffer.from(await pdf.save());
}

const file = (name, buffer, mimeType = 'application/pdf') => ({ name, mimeType, buffer });

async function drop(page, side, payload) {
  await page.locator(`[data-side="${side}"] input[type=file]`).setInputFiles(payload);
}

const toast = (page) => page.locator('.jx-toast-text');
const stage = (page) => page.locator('.jx-document-tool').getAttribute('data-stage');
const marks = (page, side) => page.locator(`.jx-scroller[data-side="${side}"] .jx-mark`);

async function loadPair(page, a, b) {
  await drop(page, 'original', a);
  await page.getByTestId('preview-original').getByText('drop another').waitFor();
  await drop(page, 'modified', b);
  await page.locator('.jx-document-tool[data-stage="preview"]').waitFor({ timeout: 30000 });
}

async function compare(page) {
  const runs = Number(await page.locator('.jx-document-tool').getAttribute('data-runs'));
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  await page.locator(`.jx-document-tool[data-runs="${runs + 1}"]`).waitFor({ timeout: 30000 });
}

const BODY = [
  'Payment terms for the services described below.',
  'The supplier invoices monthly in arrears.',
  'Total amount: 1,200 EUR per month.',
  'Either party may end this agreement with notice.',
];

describe('document tool', () => {
  it('compares the sample pair with highlights on both sides and the changes listed', async () => {
    const page = await openTool();
    await page.getByRole('button', { name: 'Sample' }).click();
    await page.locator('.jx-document-tool[data-stage="preview"]').waitFor({ timeout: 30000 });
    await compare(page);
    await marks(page, 'original').first().waitFor();
    await marks(page, 'modified').first().waitFor();
    const items = page.locator('.jx-changes-panel .jx-change');
    await items.first().waitFor();
    const texts = (await items.allTextContents()).map((t) => t.replace(/\s+/g, ' ').trim());
    // The sample's changed term, table figures, removed line and inserted clause.
    for (const expected of [
      'REPLACED Page 1 twelve → eighteen',
      'REPLACED Page 2 13,320 → 14,280',
      'DELETED Page 2 Late payments carry interest',
      'INSERTED Page 3 Data protection',
    ]) {
      assert.ok(
        texts.some((t) => t.startsWith(expected)),
        `${expected} not in: ${texts.join(' | ')}`,
      );
    }
    const status = await page.locator('.jx-status-bar').textContent();
    assert.match(status, /−\d+ words removed/);
    assert.match(status, new RegExp(`${texts.length} changes`));
    assert.match(status, new RegExp(`1 of ${texts.length}`));
    // Going to a change shows its page in the stepper and marks its highlights active.
    await items.filter({ hasText: '13,320' }).click();
    await page.getByTestId('page-position').getByText('2 of 3').waitFor();
    assert.ok(
      (await page.locator('.jx-scroller[data-side="modified"] .jx-mark.jx-active').count()) > 0,
    );
    // Pages are drawn by the renderer.
    await page.locator('.jx-pdf-page[data-drawn="true"]').first().waitFor();
  });

  it('recompares on "Ignore footnotes" in the compare stage, not in preview', async () => {
    const withNote = (year) => [
      [
        BODY[0],
        [BODY[1], { text: '1', size: 7, rise: 4 }],
        BODY[2],
        BODY[3],
        [{ text: `1 Source: annual report ${year}.`, size: 8, at: 70 }],
      ],
    ];
    const page = await openTool();
    await loadPair(
      page,
      file('a.pdf', await makePdf(withNote(2023))),
      file('b.pdf', await makePdf(withNote(2024))),
    );
    await compare(page);
    assert.match(await page.locator('.jx-status-bar').textContent(), /1 of 1/);
    const options = page.getByRole('button', { name: 'Comparison options' });
    await options.click();
    await page.getByLabel('Ignore footnotes').check();
    await page.locator('.jx-document-tool[data-runs="2"]').waitFor({ timeout: 30000 });
    await toast(page).getByText('The two documents have the same text.').waitFor();
    assert.equal(await stage(page), 'compare');
    await page.keyboard.press('Escape');
    // In preview a change of option waits for the next comparison.
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    assert.equal(await stage(page), 'preview');
    if (!(await page.getByLabel('Ignore footnotes').isVisible())) await options.click();
    await page.getByLabel('Ignore footnotes').uncheck();
    await page.waitForTimeout(300);
    assert.equal(await stage(page), 'preview');
    assert.equal(await page.locator('.jx-document-tool').getAttribute('data-runs'), '2');
    await page.keyboard.press('Escape');
    await compare(page);
    assert.match(await page.locator('.jx-status-bar').textContent(), /1 of 1/);
  });

  it('finds a spaced-out phrase across two words in both documents', async () => {
    const page = await openTool();
    const changed = [...BODY];
    changed[1] = 'The supplier invoices every month in arrears.';
    await loadPair(
      page,
      file('a.pdf', await makePdf([BODY])),
      file('b.pdf', await makePdf([changed])),
    );
    await compare(page);
    await page.locator('body').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('Control+f');
    const field = page.getByPlaceholder('Find in both documents');
    await field.fill('  Total   amount ');
    await page.locator('.jx-find-count').getByText('1 of 2').waitFor();
    const finds = page.locator('.jx-find');
    await finds.nth(1).waitFor();
    assert.equal(await page.locator('.jx-scroller[data-side="original"] .jx-find').count(), 1);
    assert.equal(await page.locator('.jx-scroller[data-side="modified"] .jx-find').count(), 1);
    // The match covers both words ("Total amount" is about 0.11 of the page, "Total" 0.05).
    const box = await page.locator('.jx-scroller[data-side="original"] .jx-find').boundingBox();
    const pageBox = await page
      .locator('.jx-scroller[data-side="original"] .jx-pdf-page')
      .first()
      .boundingBox();
    assert.ok(box.width > pageBox.width * 0.09, `match width ${box.width} of ${pageBox.width}`);
    await field.press('Enter');
    await page.locator('.jx-find-count').getByText('2 of 2').waitFor();
    await field.press('Enter');
    await page.locator('.jx-find-count').getByText('1 of 2').waitFor();
    await field.fill('no such words');
    await page.locator('.jx-find-count').getByText('No matches').waitFor();
    await field.press('Escape');
    await field.waitFor({ state: 'detached' });
  });

  it('stops zooming at 25 % and 300 %', async () => {
    const page = await openTool();
    const pdf = await makePdf([BODY, BODY]);
    await loadPair(page, file('a.pdf', pdf), file('b.pdf', pdf));
    const zoomIn = page.getByRole('button', { name: 'Zoom in' });
    const zoomOut = page.getByRole('button', { name: 'Zoom out' });
    while (await zoomIn.isEnabled()) await zoomIn.click();
    assert.equal(await page.getByTestId('zoom').textContent(), '300%');
    while (await zoomOut.isEnabled()) await zoomOut.click();
    assert.equal(await page.getByTestId('zoom').textContent(), '25%');
    // Set by hand: resizing no longer refits.
    await page.setViewportSize({ width: 1000, height: 800 });
    await page.waitForTimeout(200);
    assert.equal(await page.getByTestId('zoom').textContent(), '25%');
  });

  it('reports two identical documents as having the same text', async () => {
    const page = await openTool();
    const pdf = await makePdf([BODY]);
    await loadPair(page, file('a.pdf', pdf), file('b.pdf', pdf));
    await compare(page);
    await toast(page).getByText('The two documents have the same text.').waitFor();
    assert.match(await page.locator('.jx-status-bar').textContent(), /0 of 0/);
    assert.equal(await page.locator('.jx-changes-panel .jx-change').count(), 0);
  });

  it('refuses a text file named .pdf and keeps the documents already loaded', async () => {
    const page = await openTool();
    await drop(page, 'original', file('a.pdf', await makePdf([BODY])));
    await page.getByTestId('preview-original').getByText('1 page').waitFor();
    const fake = file('notes.pdf', Buffer.from('just some text, not a PDF\n'));
    for (const side of ['modified', 'original']) {
      await drop(page, side, fake);
      await toast(page).getByText('notes.pdf could not be opened as a PDF —').waitFor();
      assert.match(
        await toast(page).textContent(),
        /^notes\.pdf could not be opened as a PDF — .+\.$/,
      );
      await page.evaluate(() => document.querySelector('.jx-toast-text')?.remove());
    }
    assert.match(
      await page.locator('[data-side="original"] .jx-drop-zone').textContent(),
      /a\.pdf/,
    );
    assert.equal(await page.getByTestId('preview-modified').textContent(), 'No PDF yet');
    assert.equal(await stage(page), 'empty');
  });

  it('asks for the password of a protected PDF and retries after a wrong one', async () => {
    const plain = join(scratch, 'plain.pdf');
    const locked = join(scratch, 'locked.pdf');
    writeFileSync(plain, await makePdf([BODY]));
    execFileSync('qpdf', ['--encrypt', 'opensesame', 'owner-pw', '256', '--', plain, locked]);
    const page = await openTool();
    await drop(page, 'original', file('locked.pdf', readFileSync(locked)));
    const dialog = page.getByRole('dialog', { name: 'Password required' });
    await dialog.waitFor();
    await dialog.getByLabel('Password').fill('wrong');
    await dialog.getByRole('button', { name: 'Open' }).click();
    await dialog.getByRole('alert').getByText('That password is not correct. Try again.').waitFor();
    await dialog.getByLabel('Password').fill('opensesame');
    await dialog.getByRole('button', { name: 'Open' }).click();
    await page
      .getByTestId('preview-original')
      .getByText('1 page — drop another to replace it')
      .waitFor();
    assert.match(
      await page.locator('[data-side="original"] .jx-drop-zone').textContent(),
      /locked\.pdf/,
    );
  });
});
