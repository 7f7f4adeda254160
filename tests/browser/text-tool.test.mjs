// The text tool in Chromium through its real interface. Needs a fresh "npm run build" and the
// juxtra-server binary.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, afterEach, before, describe, it } from 'node:test';
import { openPage, startHarness } from './harness.mjs';
import {
  addComment,
  compare,
  compareButton,
  dropFile,
  editorText,
  expectStatus,
  localComments,
  openTextTool,
  paste,
  sessions,
} from './text-steps.mjs';

let harness;
before(async () => {
  harness = await startHarness();
});
after(async () => harness?.close());

const pages = sessions(() => harness, openPage);
afterEach(() => pages.closeAll());

const ORIGINAL = ['one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight'].join('\n');
// line 2 changed in case only, line 5 changed, a line added at the end
const MODIFIED = ['one', 'TWO', 'three', 'four', 'FIVE!', 'six', 'seven', 'eight', 'nine'].join(
  '\n',
);

async function comparedTool() {
  const session = await pages.open();
  const { page } = session;
  await openTextTool(session);
  assert.equal(await compareButton(page).isDisabled(), true);
  assert.equal(await compareButton(page).getAttribute('title'), 'Add both files to compare');
  await paste(page, 0, ORIGINAL);
  await paste(page, 1, MODIFIED);
  await compare(page);
  return session;
}

describe('text tool', () => {
  it('compares pasted texts, steps through changes, switches layout and ignores case', async () => {
    const { page } = await comparedTool();
    await expectStatus(page, /−2\s*removed/, /\+3\s*added/, /3\s*changes/, /1 of 3/);

    // the status bar's stepper wraps round at both ends
    const bar = page.locator('.jx-page-foot');
    await bar.getByRole('button', { name: /Next/ }).click();
    await expectStatus(page, /2 of 3/);
    await bar.getByRole('button', { name: /Previous/ }).click();
    await bar.getByRole('button', { name: /Previous/ }).click();
    await expectStatus(page, /3 of 3/);
    await bar.getByRole('button', { name: /Next/ }).click();
    await expectStatus(page, /1 of 3/);

    // the changes panel: an item click makes it current, the stepper then goes through the panel
    await page.getByRole('button', { name: 'Changes', exact: true }).click();
    const panel = page.getByRole('complementary');
    await panel.getByRole('button', { name: /nine/ }).click();
    await expectStatus(page, /3 of 3/);
    await bar.getByRole('button', { name: /Next/ }).click();
    await expectStatus(page, /1 of 3/);

    // inline layout: one editor with the removed lines shown between the added ones
    const layout = page.getByRole('radiogroup', { name: 'Layout' });
    await layout.getByRole('radio', { name: 'Inline' }).click();
    await page.waitForFunction(
      () => !document.querySelector('.jx-diff-editor .monaco-diff-editor.side-by-side'),
    );
    assert.equal(
      await layout.getByRole('radio', { name: 'Inline' }).getAttribute('aria-checked'),
      'true',
    );

    // "Ignore Case" makes the case-only change disappear
    await page.getByRole('button', { name: 'Comparison options' }).click();
    const ignoreCase = page.getByRole('checkbox', { name: 'Ignore Case' });
    assert.equal(await ignoreCase.isEnabled(), true, 'tuning options are available');
    await ignoreCase.check();
    await expectStatus(page, /−1\s*removed/, /\+2\s*added/, /2\s*changes/);
    await ignoreCase.uncheck();
    await expectStatus(page, /3\s*changes/);
  });

  it('keeps the view tabs that are not built yet visible but disabled', async () => {
    const { page } = await comparedTool();
    const views = page.getByRole('radiogroup', { name: 'View' });
    for (const name of ['Redline', 'List']) {
      const tab = views.getByRole('radio', { name });
      assert.equal(await tab.isDisabled(), true, name);
      assert.equal(await tab.getAttribute('title'), 'Coming soon');
    }
    assert.equal(await views.getByRole('radio', { name: 'Value' }).count(), 0);
  });

  it('takes the language of a dropped file from its extension, but never plain text', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const language = page.getByRole('combobox', { name: 'Language' });
    const cases = [
      ['Drop original file here', 'data.json', '{"a": 1}', 'json'],
      // a dropped .txt keeps the language chosen before
      ['Drop modified file here', 'notes.txt', 'plain words', 'json'],
      ['data.json', 'script.py', 'print(1)', 'python'],
    ];
    for (const [zone, name, text, expected] of cases) {
      await dropFile(page, page.getByRole('button', { name: zone }), name, text);
      await page.getByRole('button', { name }).waitFor();
      assert.equal(await language.inputValue(), expected, name);
    }
    // The editors draw a loaded text on a later frame than the drop label shows its name.
    const lines = (index, text) =>
      page.locator('.jx-single-editor').nth(index).locator('.view-lines', { hasText: text });
    await lines(0, 'print(1)').waitFor();
    await lines(1, /plain\swords/).waitFor();
    assert.match(await editorText(page, 0), /print\(1\)/);
    assert.match(await editorText(page, 1), /plain words/);
    assert.equal(
      await page
        .getByRole('button', { name: 'notes.txt' })
        .textContent()
        .then((t) => t.includes('Drop another file to replace it')),
      true,
    );
  });

  it('asks before Clear throws comments away, and Cancel keeps everything', async () => {
    const { page } = await comparedTool();
    await addComment(page, 'modified', 5, 'Why the exclamation mark?');
    await page.keyboard.press('Escape');
    const clear = page.getByRole('button', { name: 'Clear', exact: true });
    await clear.click();
    const dialog = page.getByRole('dialog', { name: 'Clear this comparison?' });
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    assert.equal((await localComments(page)).length, 1);
    assert.equal(await page.locator('.jx-diff-editor').count(), 1);

    await clear.click();
    await dialog.getByRole('button', { name: 'Clear everything' }).click();
    await page.getByRole('button', { name: 'Sample' }).waitFor();
    assert.deepEqual(await localComments(page), []);
    assert.equal(await compareButton(page).isDisabled(), true);
  });

  it('moves a comment with its line when a line is added above it', async () => {
    const { page } = await comparedTool();
    await addComment(page, 'modified', 5, 'Check this value');
    await page.keyboard.press('Escape');
    const firstLine = page.locator('.jx-diff-editor .editor.modified .view-line').first();
    await firstLine.click();
    await page.keyboard.press('Home');
    await page.keyboard.insertText('zero\n');
    await page.waitForFunction(() => {
      const list = JSON.parse(localStorage.getItem('textdiff:annotations') ?? '[]');
      return list[0]?.anchor.startLineNumber === 6;
    });
    const [comment] = await localComments(page);
    assert.deepEqual(
      [comment.anchor.side, comment.anchor.endLineNumber, comment.quote],
      ['modified', 6, 'FIVE!'],
    );
    await expectStatus(page, /4\s*changes/);
  });

  it('reopens a comparison from its history entry', async () => {
    const session = await comparedTool();
    const { page } = session;
    await page.getByRole('combobox', { name: 'Language' }).selectOption('markdown');
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await page.getByRole('button', { name: 'Sample' }).waitFor();

    await page.getByRole('button', { name: /History/ }).click();
    const history = page.getByRole('dialog', { name: 'Recent comparisons' });
    await history
      .getByRole('button', { name: /Untitled comparison/ })
      .first()
      .click();
    await page.waitForFunction(() => document.querySelectorAll('.jx-single-editor').length === 2);
    await page.waitForFunction(() =>
      /FIVE!/.test(
        document.querySelectorAll('.jx-single-editor .view-lines')[1]?.textContent ?? '',
      ),
    );
    assert.match(await editorText(page, 0), /three/);
    await compare(page);
    await expectStatus(page, /3\s*changes/);
  });

  it('transforms both texts, undoes and redoes, and forgets steps after a manual edit', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const menuButton = page.getByRole('button', { name: 'Transform' });
    assert.equal(await menuButton.getAttribute('title'), 'Add content to transform');
    await paste(page, 0, 'pear\napple\npear');
    await paste(page, 1, 'Pear\nfig');
    const menu = page.getByRole('menu', { name: 'Transform' });
    const choose = async (name) => {
      await menuButton.click();
      await menu.getByRole('menuitem', { name }).click();
    };
    await menuButton.click();
    const format = menu.getByRole('menuitem', { name: 'Format' });
    assert.equal(await format.isDisabled(), true);
    assert.equal(
      await format.getAttribute('title'),
      'Formatting is not available for this language',
    );
    assert.equal(await menu.getByRole('menuitem', { name: 'Undo transform' }).isDisabled(), true);
    await page.keyboard.press('Escape');
    await menuButton.click();
    await menu.getByRole('menuitem', { name: 'Remove duplicate lines' }).click();
    await page.waitForFunction(
      () =>
        !/pear[\s\S]*pear/.test(
          document.querySelector('.jx-single-editor .view-lines')?.textContent ?? '',
        ),
    );

    // "pear apple" against "Pear fig": both lines differ until the case is gone
    await compare(page);
    await expectStatus(page, /−2\s*removed/);
    await choose('lowercase');
    await expectStatus(page, /−1\s*removed/);
    await choose('Undo transform');
    await expectStatus(page, /−2\s*removed/);
    await choose('Redo transform');
    await expectStatus(page, /−1\s*removed/);
    await choose('Undo all transforms');
    await page.waitForFunction(() =>
      /pear[\s\S]*pear/.test(
        document.querySelector('.jx-diff-editor .editor.original')?.textContent ?? '',
      ),
    );

    // an edit of the user's own makes the earlier steps unreachable
    await page.locator('.jx-diff-editor .editor.modified .view-line').first().click();
    await page.keyboard.press('End');
    await page.keyboard.insertText('!');
    await menuButton.click();
    assert.equal(await menu.getByRole('menuitem', { name: 'Redo transform' }).isDisabled(), true);
    assert.equal(await menu.getByRole('menuitem', { name: 'Undo transform' }).isDisabled(), true);
  });

  it("copies a change to the left with the button in the change's toolbar", async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const cases = [
      ['a\nb\nc', 'a\nB\nc'],
      // a change at the very end: the original ends exactly as the modified text
      ['a\nb', 'a\nb\nc\nd'],
      ['a\nb\nc', 'a'],
    ];
    for (const [original, modified] of cases) {
      await paste(page, 0, original);
      await paste(page, 1, modified);
      await compare(page);
      await expectStatus(page, /1\s*change\b/);
      await page.locator('.jx-diff-editor .editor.modified .view-line').first().hover();
      await page
        .locator('.jx-diff-editor [aria-label="Use this change on the left"]')
        .first()
        .click();
      await expectStatus(page, /0\s*changes/);
      await page.getByRole('button', { name: 'Edit', exact: true }).click();
      assert.equal(await editorText(page, 0), await editorText(page, 1), original);
      await page.getByRole('button', { name: 'Clear', exact: true }).click();
      await page.getByRole('button', { name: 'Sample' }).waitFor();
    }
  });

  it('loads both sides from the address, compares at once and detects JSON', async () => {
    const session = await pages.open();
    const { page } = session;
    const sample = (side) => encodeURIComponent(`${harness.url}/samples/json.${side}.txt`);
    await session.load(`/?original=${sample('original')}&modified=${sample('modified')}`);
    await page.locator('.jx-diff-editor[data-ready]').waitFor({ timeout: 30000 });
    await expectStatus(page, /\d+\s*changes/);
    assert.equal(await page.getByRole('combobox', { name: 'Language' }).inputValue(), 'json');
    const value = page
      .getByRole('radiogroup', { name: 'View' })
      .getByRole('radio', { name: 'Value' });
    assert.equal(await value.isDisabled(), true);
  });

  it('follows the colour mode and the diff palette while open', async () => {
    const { page } = await comparedTool();
    const background = () =>
      page.evaluate(
        () =>
          getComputedStyle(document.querySelector('.jx-diff-editor .monaco-editor-background'))
            .backgroundColor,
      );
    assert.equal(await background(), 'rgb(255, 255, 255)');
    await page.getByRole('button', { name: 'Switch to dark theme' }).click();
    await page.waitForFunction(
      () =>
        getComputedStyle(document.querySelector('.jx-diff-editor .monaco-editor-background'))
          .backgroundColor === 'rgb(22, 28, 44)',
    );
  });

  it('shares the find toggles between editors and keeps them, but not the search text, across runs', async () => {
    const { page, context } = await comparedTool();
    const findIn = async (side) => {
      await page.locator(`.jx-diff-editor .editor.${side} .view-line`).first().click();
      await page.keyboard.press('Control+f');
      const widget = page.locator(`.jx-diff-editor .editor.${side} .find-widget.visible`);
      await widget.waitFor();
      return widget;
    };
    const original = await findIn('original');
    await page.keyboard.insertText('five');
    await original.locator('[aria-label^="Match Case"]').click();
    const modified = await findIn('modified');
    assert.equal(
      await modified.locator('[aria-label^="Match Case"]').getAttribute('aria-checked'),
      'true',
    );
    // the word at the cursor seeds the new field and becomes everybody's search text
    const searchText = (widget) => widget.locator('textarea, input').first().inputValue();
    assert.equal(await searchText(modified), 'one');
    assert.equal(await searchText(original), 'one');
    assert.deepEqual(
      await page.evaluate(() => JSON.parse(localStorage.getItem('textdiff:findToggles'))),
      { isRegex: false, wholeWord: false, matchCase: true, preserveCase: false },
    );
    assert.equal(
      await page.evaluate(
        () => JSON.parse(sessionStorage.getItem('textdiff:findText')).searchString,
      ),
      'one',
    );
    // a new run of the application: the toggle stays, the text is gone
    const next = await context.newPage();
    await next.goto(page.url());
    assert.equal(await next.evaluate(() => sessionStorage.getItem('textdiff:findText')), null);
    await next.close();
  });

  it('swaps the sides in the view stage and toggles the comments with "c"', async () => {
    const { page } = await comparedTool();
    await expectStatus(page, /−2\s*removed/, /\+3\s*added/);
    await page.getByRole('button', { name: 'Swap' }).click();
    await expectStatus(page, /−3\s*removed/, /\+2\s*added/);
    await page.locator('.jx-page-foot').click();
    await page.keyboard.press('c');
    await page.getByRole('tab', { name: /Comments/ }).waitFor();
    assert.match(
      await page.getByRole('complementary').innerText(),
      /Hover a line and click the \+ in the gutter to comment on it\./,
    );
    await page.keyboard.press('c');
    await page.getByRole('tab', { name: /Comments/ }).waitFor({ state: 'detached' });
  });

  it('asks for the password of a protected .docx and reads its text', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const bytes = readFileSync('app/office/fixtures/agile-sha512.docx');
    const dialog = page.getByRole('dialog', { name: 'Password required' });

    // cancelling leaves the side as it was, without a message
    await dropFile(
      page,
      page.getByRole('button', { name: 'Drop modified file here' }),
      'b.docx',
      bytes,
    );
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'hidden' });
    assert.equal(await page.getByRole('button', { name: 'Drop modified file here' }).count(), 1);

    await dropFile(
      page,
      page.getByRole('button', { name: 'Drop original file here' }),
      'a.docx',
      bytes,
    );
    await dialog.getByLabel('Password').fill('not it');
    await dialog.getByRole('button', { name: 'Open' }).click();
    await dialog.getByRole('alert').waitFor();
    await dialog.getByLabel('Password').fill('Juxtra-2026');
    await dialog.getByRole('button', { name: 'Open' }).click();
    await page.getByRole('button', { name: 'a.docx' }).waitFor({ timeout: 20000 });
    assert.match(
      await editorText(page, 0),
      /Paragraph 1: the quick brown fox jumps over the lazy dog\./,
    );
    assert.equal(await page.getByRole('combobox', { name: 'Language' }).inputValue(), 'plaintext');
  });

  it('on a narrow window starts inline and shows the marker column only once there are comments', async () => {
    const session = await pages.open();
    const { page } = session;
    await page.setViewportSize({ width: 600, height: 800 });
    await openTextTool(session);
    await paste(page, 0, ORIGINAL);
    await paste(page, 1, MODIFIED);
    await compare(page);
    const layout = page.getByRole('radiogroup', { name: 'Layout' });
    assert.equal(
      await layout.getByRole('radio', { name: 'Inline' }).getAttribute('aria-checked'),
      'true',
    );
    const markerColumn = () =>
      page.evaluate(
        () =>
          document
            .querySelector('.jx-diff-editor .editor.modified .glyph-margin')
            ?.getBoundingClientRect().width ?? 0,
      );
    assert.equal(await markerColumn(), 0);
    await addComment(page, 'modified', 5, 'narrow');
    await page.waitForFunction(
      () =>
        (document
          .querySelector('.jx-diff-editor .editor.modified .glyph-margin')
          ?.getBoundingClientRect().width ?? 0) > 0,
    );
  });

  it('hides unchanged regions around a change while the checkbox is on', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const lines = Array.from({ length: 40 }, (_, i) => `line ${i + 1}`);
    await paste(page, 0, lines.join('\n'));
    await paste(page, 1, lines.map((l) => (l === 'line 20' ? 'LINE 20' : l)).join('\n'));
    await compare(page);
    // lines 1–16 and 24–40 fold away, three lines stay next to the change
    const folded = page.locator('.jx-diff-editor .editor.modified .diff-hidden-lines');
    await page.waitForFunction(
      () =>
        document.querySelectorAll('.jx-diff-editor .editor.modified .diff-hidden-lines').length ===
        2,
    );
    await page.getByRole('checkbox', { name: 'Hide unchanged regions' }).uncheck();
    await folded.first().waitFor({ state: 'detached' });
  });

  it('exports the diff report and the modified text', async () => {
    const { page } = await comparedTool();
    const exportAs = async (name) => {
      await page.getByRole('button', { name: 'Export' }).click();
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('menuitem', { name }).click(),
      ]);
      const stream = await download.createReadStream();
      let text = '';
      for await (const chunk of stream) text += chunk;
      return [download.suggestedFilename(), text];
    };
    const [reportName, report] = await exportAs('Diff report (.txt)');
    assert.equal(reportName, 'juxtra-diff.txt');
    assert.equal(
      report,
      [
        '--- original',
        '+++ modified',
        '@@ +3 added, -2 removed @@',
        '',
        '-two',
        '+TWO',
        '',
        '-five',
        '+FIVE!',
        '',
        '+nine',
        '',
      ].join('\n'),
    );
    assert.deepEqual(await exportAs('Modified file (.txt)'), ['modified.txt', MODIFIED]);
  });

  it('loads the sample pair of the language, or JavaScript for one without, and keeps the language', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    const language = page.getByRole('combobox', { name: 'Language' });
    await language.selectOption('kotlin');
    await page.getByRole('button', { name: 'Sample' }).click();
    await page.getByRole('button', { name: 'Sample' }).waitFor({ state: 'detached' });
    assert.equal(await language.inputValue(), 'javascript');
    assert.match(await editorText(page, 0), /function total\(items\)/);
    assert.match(await editorText(page, 1), /const SHIPPING/);
    await openTextTool(session);
    assert.equal(await language.inputValue(), 'javascript');
  });

  it('formats XML on both sides as one undoable step', async () => {
    const session = await pages.open();
    const { page } = session;
    await openTextTool(session);
    await page.getByRole('combobox', { name: 'Language' }).selectOption('xml');
    await paste(page, 0, '<root><item id="1">one</item><item id="2">two</item></root>');
    await paste(page, 1, '<root><item id="1">one</item><item id="3">three</item></root>');
    await page.getByRole('button', { name: 'Transform' }).click();
    await page
      .getByRole('menu', { name: 'Transform' })
      .getByRole('menuitem', { name: 'Format' })
      .click();
    await page.waitForFunction(
      () =>
        document.querySelectorAll('.jx-single-editor')[1]?.querySelectorAll('.view-line').length >
        1,
    );
    assert.match(await editorText(page, 0), /^<root>\n\s+<item id="1">one<\/item>/);
    await page.getByRole('button', { name: 'Transform' }).click();
    await page
      .getByRole('menu', { name: 'Transform' })
      .getByRole('menuitem', { name: 'Undo transform' })
      .click();
    await page.waitForFunction(
      () =>
        document.querySelectorAll('.jx-single-editor')[0]?.querySelectorAll('.view-line').length ===
        1,
    );
  });
});
