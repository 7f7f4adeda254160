// The comparison frame's services on the text tool: comments, history, local files and share
// links against a real juxtra-server. Needs a fresh "npm run build" and the server binary.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { openPage, startHarness } from './harness.mjs';
import {
  addComment,
  compare,
  editorText,
  expectStatus,
  localComments,
  openTextTool,
  paste,
  pressGutter,
  sessions,
} from './text-steps.mjs';

let harness;
before(async () => {
  harness = await startHarness();
});
after(async () => harness?.close());

const pages = sessions(() => harness, openPage);
afterEach(() => pages.closeAll());

async function comparedTool(original = 'red\ngreen\nblue', modified = 'red\nGREEN\nblue\ncyan') {
  const session = await pages.open();
  await openTextTool(session);
  await paste(session.page, 0, original);
  await paste(session.page, 1, modified);
  await compare(session.page);
  return session;
}

const popover = (page) => page.getByRole('dialog', { name: 'Comments' });

/** Records kept in one tool's object store of the local comparison database. */
const storeCounts = (page) =>
  page.evaluate(async () => {
    const db = await new Promise((done, fail) => {
      const request = indexedDB.open('juxtra-local-diffs');
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    const counts = {};
    for (const name of db.objectStoreNames) {
      counts[name] = await new Promise((done) => {
        const request = db.transaction(name).objectStore(name).count();
        request.onsuccess = () => done(request.result);
      });
    }
    db.close();
    return counts;
  });

describe('comments', () => {
  it('are added, edited and deleted through the popover', async () => {
    const { page } = await comparedTool();
    await addComment(page, 'modified', 2, 'Capitals here?');
    const box = popover(page);
    assert.equal(await box.locator('.jx-place-title').textContent(), 'line 2');
    assert.equal(await box.locator('.jx-place-subtitle').textContent(), 'Modified');
    await page.keyboard.press('Escape');
    // the count on the comments button and a marker in the gutter
    await page.getByRole('button', { name: 'Comments' }).filter({ hasText: '1' }).waitFor();
    await page.locator('.jx-diff-editor .editor.modified .jx-cmark-1').waitFor();

    await pressGutter(page, 'modified', 2);
    await box.getByRole('button', { name: 'Edit' }).click();
    await box.getByRole('textbox', { name: 'Edit comment' }).fill('Capitals on purpose?');
    await box.getByRole('button', { name: 'Save' }).click();
    await box.getByText('Capitals on purpose?').waitFor();
    assert.deepEqual(
      (await localComments(page)).map((c) => [
        c.text,
        c.anchor.side,
        c.anchor.startLineNumber,
        c.quote,
      ]),
      [['Capitals on purpose?', 'modified', 2, 'GREEN']],
    );

    await box.getByRole('button', { name: 'Delete' }).click();
    await box.getByText('Capitals on purpose?').waitFor({ state: 'detached' });
    assert.deepEqual(await localComments(page), []);
    await page.locator('.jx-diff-editor .jx-cmark-1').waitFor({ state: 'detached' });
  });
});

describe('history', () => {
  it('lists comparisons, reopens one with its comments and deletes entries', async () => {
    const { page } = await comparedTool('alpha\nbeta', 'alpha\nBETA');
    await addComment(page, 'original', 2, 'lower case');
    await page.keyboard.press('Escape');
    // the entry is saved again a second after the comments changed
    await page.waitForTimeout(1500);
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await page
      .getByRole('dialog', { name: 'Clear this comparison?' })
      .getByRole('button', { name: 'Clear everything' })
      .click();
    await paste(page, 0, 'one');
    await paste(page, 1, 'two');
    await compare(page);

    await page.getByRole('button', { name: /History/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Recent comparisons' });
    const entries = dialog.locator('.jx-history-row');
    await page.waitForFunction(() => document.querySelectorAll('.jx-history-row').length === 2);
    // newest first: "one/two", then "alpha/beta"
    await entries.nth(1).locator('.jx-history-restore').click();
    await page.waitForFunction(() => document.querySelectorAll('.jx-single-editor').length === 2);
    await page.waitForFunction(() =>
      /BETA/.test(document.querySelectorAll('.jx-single-editor')[1]?.textContent ?? ''),
    );
    assert.match(await editorText(page, 0), /alpha/);
    assert.deepEqual(
      (await localComments(page)).map((c) => c.text),
      ['lower case'],
    );
    await compare(page);
    await expectStatus(page, /1\s*change\b/);

    await page.getByRole('button', { name: /History/ }).click();
    await page.waitForFunction(() => document.querySelectorAll('.jx-history-row').length === 3);
    await entries.first().getByRole('button', { name: 'Delete' }).click();
    await page.waitForFunction(() => document.querySelectorAll('.jx-history-row').length === 2);
    assert.equal((await storeCounts(page))['text-diffs'], 2);
  });

  it('"Clear All Local Files" empties the list of every tool', async () => {
    const session = await comparedTool();
    const { page } = session;
    await page.evaluate(async () => {
      const db = await new Promise((done) => {
        const request = indexedDB.open('juxtra-local-diffs');
        request.onsuccess = () => done(request.result);
      });
      const sheet = { originalAoa: [['a']], modifiedAoa: [['b']], annotations: [] };
      const records = {
        'csv-diffs': { id: 'csv-1', type: 'csv', timestamp: 1, data: sheet },
        'excel-diffs': { id: 'excel-1', type: 'excel', timestamp: 2, data: sheet },
        'pdf-diffs': { id: 'pdf-1', type: 'pdf', timestamp: 3, data: { changeCount: 0 } },
        'image-diffs': { id: 'image-1', type: 'image', timestamp: 4, data: {} },
      };
      const tx = db.transaction(Object.keys(records), 'readwrite');
      for (const [store, record] of Object.entries(records)) tx.objectStore(store).put(record);
      await new Promise((done) => (tx.oncomplete = done));
      db.close();
    });
    assert.deepEqual(await storeCounts(page), {
      'csv-diffs': 1,
      'excel-diffs': 1,
      'image-diffs': 1,
      'pdf-diffs': 1,
      'text-diffs': 1,
    });

    await session.load('/account/');
    const section = page.getByRole('region', { name: 'Local Files' });
    await section.getByText('csv comparison').waitFor();
    await section.getByRole('button', { name: 'Clear All Local Files' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Clear All Local Files' }).click();
    await section.getByText('Comparisons are automatically saved locally').waitFor();
    const counts = await storeCounts(page);
    assert.deepEqual(Object.values(counts), [0, 0, 0, 0, 0]);

    await openTextTool(session);
    await page.getByRole('button', { name: /History/ }).click();
    await page
      .getByRole('dialog', { name: 'Recent comparisons' })
      .getByText('No saved comparisons yet.')
      .waitFor();
  });
});

describe('share links', () => {
  it('show the same comparison and comments in another browser, and its comments come back', async () => {
    const first = await comparedTool('cats\ndogs\nbirds', 'cats\nwolves\nbirds');
    const { page } = first;
    await page.getByRole('combobox', { name: 'Language' }).selectOption('markdown');
    await addComment(page, 'modified', 2, 'Wolves are not dogs');
    await page.keyboard.press('Escape');

    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const save = page.getByRole('dialog', { name: 'Save comparison online' });
    await save.getByPlaceholder('e.g. Q3 numbers').fill('Animals');
    await save.getByRole('button', { name: 'Get shareable link' }).click();
    const link = await page.getByRole('textbox', { name: 'Shareable link' }).inputValue();
    assert.match(link, /\?id=[\w-]{10,}$/);
    await page.getByRole('button', { name: 'Done' }).click();
    assert.equal(page.url(), link);

    const second = await pages.open();
    const other = second.page;
    await other.goto(link);
    await other.locator('.jx-diff-editor[data-ready]').waitFor({ timeout: 30000 });
    await expectStatus(other, /1\s*change\b/);
    assert.equal(await other.getByRole('combobox', { name: 'Language' }).inputValue(), 'markdown');
    await other.locator('.jx-diff-editor .editor.modified .jx-cmark-1').waitFor();
    await pressGutter(other, 'modified', 2);
    await popover(other).getByText('Wolves are not dogs').waitFor();
    await popover(other).getByRole('textbox', { name: 'Add a comment' }).fill('They are related');
    // the server has stored it before the first browser looks again
    const stored = other.waitForResponse(
      (r) => r.request().method() === 'POST' && r.url().includes('/annotations') && r.ok(),
    );
    await popover(other).getByRole('button', { name: 'Comment', exact: true }).click();
    await stored;
    await popover(other).getByText('They are related').waitFor();

    await page.reload();
    await page.locator('.jx-diff-editor[data-ready]').waitFor({ timeout: 30000 });
    await pressGutter(page, 'modified', 2);
    await popover(page).getByText('They are related').waitFor();
    await popover(page).getByText('Wolves are not dogs').waitFor();
  });
});
