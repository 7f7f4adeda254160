// End-to-end tests of the sheet tool on "/csv/" and "/excel/" in Chromium, against the built view
// served with the host's content security policy. Needs a fresh "npm run build".
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import ExcelJS from 'exceljs';
import { openPage, startHarness } from './harness.mjs';

let harness;
let current;

before(async () => {
  harness = await startHarness();
});
after(async () => harness?.close());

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

async function openTool(path) {
  current = await openPage(harness);
  await current.load(path);
  await current.page.locator('.jx-sheet-tool').waitFor();
  return current.page;
}

const csv = (name, text) => ({ name, mimeType: 'text/csv', buffer: Buffer.from(text) });

async function chooseFile(page, side, file) {
  await page.locator(`[data-side="${side}"] input[type=file]`).setInputFiles(file);
}

const dropLabel = (page, side) => page.locator(`[data-side="${side}"] .jx-drop-zone`);
const cell = (page, side, row, column) =>
  page.locator(`[data-side="${side}"] input[data-cell="${row}:${column}"]`);
const compareButton = (page) => page.getByRole('button', { name: 'Compare', exact: true });
const root = (page) => page.locator('.jx-sheet-tool');
const statusBar = (page) => page.locator('.jx-status-bar');

async function compare(page) {
  await compareButton(page).click();
  await page.locator('.jx-sheet-tool[data-stage="view"][data-busy="false"]').waitFor({
    timeout: 60000,
  });
  await page.getByTestId('diff-table').waitFor();
}

/** The page still answers at once (no frozen main thread). */
async function assertResponsive(page) {
  const started = Date.now();
  assert.equal(await page.evaluate(() => 1 + 1), 2);
  assert.ok(Date.now() - started < 2000, 'the page answered a script promptly');
}

/** The computed background a CSS colour expression resolves to on this page. */
const resolved = (page, expression) =>
  page.evaluate((value) => {
    const probe = document.createElement('div');
    probe.style.background = value;
    document.body.append(probe);
    const colour = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return colour;
  }, expression);

const background = (locator) => locator.evaluate((el) => getComputedStyle(el).backgroundColor);

const ORIGINAL = 'id,name,city\n1,Ann,Paris\n2,Bob,Rome\n3,Cy,Oslo\n5,Eve,Lima\n';
const MODIFIED = 'id,name,city\n1,Ann,Paris\n2,Bob,Milan\n4,Di,Bern\n5,EVE,Lima\n';

async function workbook(rows, sheets = 1) {
  const book = new ExcelJS.Workbook();
  for (let i = 0; i < sheets; i++) {
    const sheet = book.addWorksheet(`Sheet ${i + 1}`);
    for (const row of rows) sheet.addRow(row);
  }
  return Buffer.from(await book.xlsx.writeBuffer());
}

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

describe('sheet tool', () => {
  for (const path of ['/csv/', '/excel/']) {
    it(`compares the samples of ${path}`, async () => {
      const page = await openTool(path);
      assert.equal(await compareButton(page).isDisabled(), true);
      assert.equal(
        await compareButton(page).getAttribute('title'),
        'Add content to both sides to compare',
      );
      await page.getByRole('button', { name: 'Sample' }).click();
      await page.waitForFunction(() =>
        [...document.querySelectorAll('.jx-drop-zone')].every((z) =>
          /_v[12]\./.test(z.textContent),
        ),
      );
      await compare(page);
      assert.ok((await page.locator('tr[data-row]').count()) > 0, 'rows with ids shown');
      assert.ok(
        (await page.locator('tr.modify, tr.add, tr.remove, tr.move').count()) > 0,
        'the samples differ',
      );
      assert.match(await statusBar(page).textContent(), /−\d+ removed/);
      assert.doesNotMatch(await statusBar(page).textContent(), /No comparison yet/);
    });
  }

  it('colours changed, added and removed rows and counts them', async () => {
    const page = await openTool('/csv/');
    await chooseFile(page, 'original', csv('a.csv', ORIGINAL));
    await chooseFile(page, 'modified', csv('b.csv', MODIFIED));
    await dropLabel(page, 'modified').getByText('b.csv').waitFor();
    await compare(page);

    const changed = page.locator('tr.modify td.modify', { hasText: 'Rome→Milan' });
    await changed.waitFor();
    assert.equal(await background(changed), await resolved(page, 'var(--amber-bg)'));
    const added = page.locator('tr.add', { hasText: 'Di' }).locator('td').nth(2);
    assert.equal(await background(added), await resolved(page, 'var(--ins-bg)'));
    const removed = page.locator('tr.remove', { hasText: 'Oslo' }).locator('td').nth(2);
    assert.equal(await background(removed), await resolved(page, 'var(--del-bg)'));
    // Labels name the rows as loaded: row 2 of both sides, and row 3 only on one side.
    assert.equal(await page.locator('tr.modify').first().getAttribute('data-row'), '2000002');

    const status = await statusBar(page).textContent();
    assert.match(status, /−1 removed/);
    assert.match(status, /\+1 added/);
    assert.match(status, /2 changes/);

    // The stepper walks the changed rows cyclically.
    const position = page.locator('.jx-stepper .jx-position');
    assert.equal(await position.textContent(), '1 of 4');
    await page.getByRole('button', { name: 'Previous changed row' }).click();
    assert.equal(await position.textContent(), '4 of 4');
    await page.getByRole('button', { name: 'Next changed row' }).click();
    assert.equal(await position.textContent(), '1 of 4');
    await page.locator('tr.jx-flash').waitFor();
  });

  it('compares files read and packed in their worker, at once, then sorted on their rows', async () => {
    const rows = 6000;
    const line = (i, city) => `${i},name ${i},${city}`;
    const original = ['id,name,city', ...Array.from({ length: rows }, (_, i) => line(i, `c${i}`))];
    const modified = original.filter((_, r) => r !== 3001);
    modified[modified.length - 1] = line(rows - 1, 'far');
    modified.push(line(rows, 'new'));
    const page = await openTool('/csv/');
    await chooseFile(page, 'original', csv('a.csv', original.join('\n')));
    await chooseFile(page, 'modified', csv('b.csv', modified.join('\n')));
    await dropLabel(page, 'modified').getByText('b.csv').waitFor();
    await dropLabel(page, 'original').getByText('a.csv').waitFor();
    await compare(page);
    const status = await statusBar(page).textContent();
    assert.match(status, /−1 removed/);
    assert.match(status, /\+1 added/);
    assert.match(status, /1 change\b/);
    // The far change, read from the file's last rows.
    const position = page.locator('.jx-stepper .jx-position');
    while (!/^2 of/.test(await position.textContent())) {
      await page.getByRole('button', { name: 'Next changed row' }).click();
    }
    await page.locator('tr.jx-flash td.modify', { hasText: `c${rows - 1}→far` }).waitFor();

    // Sorting needs every row: it aligns again on the made rows, with the same answer.
    await page.getByRole('button', { name: 'Comparison options' }).click();
    await page.locator('select[name="sort-rows"]').selectOption({ label: 'C · city' });
    await page.locator('.jx-sheet-tool[data-aligned="2"][data-busy="false"]').waitFor();
    assert.match(await statusBar(page).textContent(), /−1 removed/);
  });

  it('re-renders display options on the kept alignment and aligns again for sorting', async () => {
    const page = await openTool('/csv/');
    await chooseFile(page, 'original', csv('a.csv', ORIGINAL));
    await chooseFile(page, 'modified', csv('b.csv', MODIFIED));
    await dropLabel(page, 'modified').getByText('b.csv').waitFor();
    await compare(page);
    assert.equal(await root(page).getAttribute('data-aligned'), '1');
    await page.locator('td.modify', { hasText: 'Eve→EVE' }).waitFor();

    await page.getByRole('button', { name: 'Comparison options' }).click();
    await page.locator('input[name="ignore-case"]').check();
    await page.locator('.jx-sheet-tool[data-rendered="1"]').waitFor();
    await page.locator('td.modify', { hasText: 'Eve→EVE' }).waitFor({ state: 'detached' });
    await page.locator('input[name="headers"]').uncheck();
    // The count goes up when the request is sent: the table changes when its reply is shown.
    await page.locator('.jx-sheet-tool[data-rendered="2"]').waitFor();
    await page.locator('tr.header').waitFor({ state: 'detached' });
    assert.equal(await page.locator('tr.header').count(), 0);
    assert.equal(await root(page).getAttribute('data-aligned'), '1', 'no new alignment');

    await page.locator('select[name="sort-rows"]').selectOption({ label: 'B · name' });
    await page.locator('.jx-sheet-tool[data-aligned="2"][data-busy="false"]').waitFor();
    assert.equal(await page.locator('.jx-sheet-tool').getAttribute('data-stage'), 'view');
  });

  it('compares what was typed into the starter grids, in the grid’s sorted order', async () => {
    const page = await openTool('/csv/');
    const type = async (side, rows) => {
      for (const [r, values] of rows.entries()) {
        for (const [c, value] of values.entries()) await cell(page, side, r, c).fill(value);
      }
    };
    await type('original', [
      ['k', 'v'],
      ['b', '2'],
      ['a', '1'],
    ]);
    assert.equal(await compareButton(page).isDisabled(), true);
    await type('modified', [
      ['k', 'v'],
      ['a', '1'],
      ['b', '3'],
    ]);
    assert.equal(await compareButton(page).isDisabled(), false);
    // Sorting the original grid by its first column puts "a" before "b".
    await page.locator('[data-side="original"] .jx-title', { hasText: 'A' }).first().click();
    assert.equal(await cell(page, 'original', 1, 0).inputValue(), 'a');
    await compare(page);
    assert.equal(await page.locator('tr.move').count(), 0, 'sorted rows line up');
    await page.locator('td.modify', { hasText: '2→3' }).waitFor();
  });

  it('keeps the other side’s table when a workbook is corrupt', async () => {
    const page = await openTool('/excel/');
    await chooseFile(page, 'original', {
      name: 'good.xlsx',
      mimeType: XLSX_TYPE,
      buffer: await workbook([
        ['item', 'qty'],
        ['bolt', 4],
      ]),
    });
    await dropLabel(page, 'original').getByText('good.xlsx').waitFor();
    await chooseFile(page, 'modified', {
      name: 'broken.xlsx',
      mimeType: XLSX_TYPE,
      buffer: Buffer.concat([Buffer.from('PK\x03\x04'), Buffer.alloc(600, 0x5a)]),
    });
    await page.getByText('Could not read broken.xlsx as a spreadsheet.').waitFor();
    assert.equal(await cell(page, 'original', 1, 0).inputValue(), 'bolt');
    assert.equal(await cell(page, 'original', 1, 1).inputValue(), '4');
    assert.match(await dropLabel(page, 'modified').textContent(), /Drop modified workbook here/);
    await assertResponsive(page);
  });

  it('asks for the password of an encrypted workbook; cancelling keeps the side', async () => {
    const page = await openTool('/excel/');
    const bytes = await readFile(
      new URL('../../app/office/fixtures/agile-sha1.xlsx', import.meta.url),
    );
    const file = { name: 'locked.xlsx', mimeType: XLSX_TYPE, buffer: bytes };
    const dialog = page.getByRole('dialog', { name: 'Password required' });

    await chooseFile(page, 'modified', file);
    await dialog.waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'hidden' });
    assert.match(await dropLabel(page, 'modified').textContent(), /Drop modified workbook here/);

    await chooseFile(page, 'original', file);
    await dialog.waitFor();
    await dialog.getByLabel('Password').fill('open sesame');
    await dialog.getByRole('button', { name: 'Open' }).click();
    // The fixture's package holds a workbook without sheets: it opens as an empty side.
    await dropLabel(page, 'original').getByText('locked.xlsx').waitFor({ timeout: 60000 });
    assert.equal(await page.getByText(/password-protected|Could not read/).count(), 0);
  });

  it('shows a sheet list for a workbook of several sheets', async () => {
    const page = await openTool('/excel/');
    await chooseFile(page, 'original', {
      name: 'two.xlsx',
      mimeType: XLSX_TYPE,
      buffer: await workbook([['a', 'b']], 2),
    });
    const list = page.locator('select[name="sheet-original"]');
    await list.waitFor();
    assert.deepEqual(await list.locator('option').allTextContents(), ['Sheet 1', 'Sheet 2']);
  });

  describe('bad input gives a notice or an empty side, never a frozen page', () => {
    const cases = [
      {
        name: 'a 0-byte CSV file',
        path: '/csv/',
        file: csv('empty.csv', ''),
        notice: null,
      },
      {
        name: 'a binary file renamed .csv',
        path: '/csv/',
        file: {
          name: 'picture.csv',
          mimeType: 'text/csv',
          buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49]),
        },
        notice: 'Could not read picture.csv as CSV.',
      },
      {
        name: 'a workbook whose sheet is empty',
        path: '/excel/',
        file: async () => ({
          name: 'empty-sheet.xlsx',
          mimeType: XLSX_TYPE,
          buffer: await readFile(
            new URL('../../app/sheet/fixtures/empty-sheet.xlsx', import.meta.url),
          ),
        }),
        notice: null,
      },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        const page = await openTool(c.path);
        await chooseFile(page, 'modified', csv('other.csv', 'x,y\n1,2\n'));
        if (c.path === '/excel/')
          await dropLabel(page, 'modified').getByText('other.csv').waitFor();
        const file = typeof c.file === 'function' ? await c.file() : c.file;
        await chooseFile(page, 'original', file);
        if (c.notice) await page.getByText(c.notice).waitFor();
        else await dropLabel(page, 'original').getByText(file.name).waitFor();
        await assertResponsive(page);
        assert.equal(await compareButton(page).isDisabled(), true);
        assert.equal(
          await compareButton(page).getAttribute('title'),
          'Add content to both sides to compare',
        );
      });
    }
  });

  it('restores a comparison from the history into the input stage', async () => {
    const page = await openTool('/csv/');
    await chooseFile(page, 'original', csv('a.csv', ORIGINAL));
    await chooseFile(page, 'modified', csv('b.csv', MODIFIED));
    await dropLabel(page, 'modified').getByText('b.csv').waitFor();
    await compare(page);
    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await dropLabel(page, 'original').getByText('Drop original CSV here').waitFor();
    await page.getByRole('button', { name: /^History/ }).click();
    await page.getByRole('dialog').getByText('a.csv').first().click();
    await dropLabel(page, 'original').getByText('a.csv').waitFor();
    assert.equal(await root(page).getAttribute('data-stage'), 'input');
    assert.equal(await cell(page, 'modified', 2, 2).inputValue(), 'Milan');
  });

  it('comments on a row through its index cell', async () => {
    const page = await openTool('/csv/');
    await chooseFile(page, 'original', csv('a.csv', ORIGINAL));
    await chooseFile(page, 'modified', csv('b.csv', MODIFIED));
    await dropLabel(page, 'modified').getByText('b.csv').waitFor();
    await compare(page);
    await page.locator('tr[data-row="2000002"] td.index').click();
    const popover = page.getByRole('dialog', { name: 'Comments' });
    await popover.getByText('Row 2').first().waitFor();
    await popover.getByRole('textbox', { name: 'Add a comment' }).fill('check the city');
    await popover.getByRole('button', { name: 'Comment', exact: true }).click();
    await page.locator('tr[data-row="2000002"] .jx-mark.jx-has', { hasText: '1' }).waitFor();
  });
});
