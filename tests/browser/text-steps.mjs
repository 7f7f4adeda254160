// Steps through the text tool's interface shared by the browser tests.
import assert from 'node:assert/strict';

const EDITOR_READY = '.jx-editor-host[data-ready]';

/** Loads a page of the text tool and waits for both input editors. */
export async function openTextTool(session, path = '/') {
  await session.load(path);
  await session.page.locator(EDITOR_READY).nth(1).waitFor({ timeout: 30000 });
}

/** Types into one input editor (0 = original, 1 = modified), as a paste would. */
export async function paste(page, index, text) {
  await page.locator('.jx-single-editor').nth(index).locator('.view-lines').click();
  await page.keyboard.insertText(text);
}

export const compareButton = (page) => page.getByRole('button', { name: 'Compare', exact: true });

/** Presses Compare and waits until the diff editor reported its first result. */
export async function compare(page) {
  await compareButton(page).click();
  await page.locator('.jx-diff-editor[data-ready]').waitFor({ timeout: 30000 });
  await page.waitForFunction(() =>
    /\d+ of \d+/.test(document.querySelector('.jx-page-foot')?.textContent ?? ''),
  );
}

export const statusText = async (page) =>
  (await page.locator('.jx-page-foot').innerText()).replace(/\s+/g, ' ');

/** Waits until the status bar reads all the given patterns. */
export async function expectStatus(page, ...patterns) {
  let text = '';
  for (let i = 0; i < 100; i++) {
    text = await statusText(page);
    if (patterns.every((p) => p.test(text))) return text;
    await page.waitForTimeout(100);
  }
  assert.fail(`status bar "${text}" does not match ${patterns.join(', ')}`);
}

/** Presses a line number in the diff editor's gutter; opens the comment popover. */
export async function pressGutter(page, side, line) {
  await page
    .locator(`.jx-diff-editor .editor.${side} .line-numbers`)
    .filter({ hasText: new RegExp(`^${line}$`) })
    .first()
    .click();
  await page.getByRole('dialog', { name: 'Comments' }).waitFor();
}

export async function addComment(page, side, line, text) {
  await pressGutter(page, side, line);
  const popover = page.getByRole('dialog', { name: 'Comments' });
  await popover.getByRole('textbox', { name: 'Add a comment' }).fill(text);
  await popover.getByRole('button', { name: 'Comment', exact: true }).click();
  await popover.getByText(text).waitFor();
}

/** The comments the tool keeps on this computer. */
export const localComments = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('textdiff:annotations') ?? '[]'));

/** Text shown by an input editor (0 = original, 1 = modified); the editor draws spaces as U+00A0. */
export const editorText = async (page, index) =>
  (await page.locator('.jx-single-editor').nth(index).locator('.view-lines').innerText()).replace(
    /\u00a0/g,
    ' ',
  );

/** Drops a file made in the page onto a drop zone; `content` is a text or a byte array. */
export async function dropFile(page, zone, name, content) {
  const bytes = typeof content === 'string' ? null : [...content];
  const transfer = await page.evaluateHandle(
    ([fileName, text, raw]) => {
      const data = new DataTransfer();
      data.items.add(new File([raw ? new Uint8Array(raw) : text], fileName));
      return data;
    },
    [name, bytes ? '' : content, bytes],
  );
  await zone.dispatchEvent('drop', { dataTransfer: transfer });
}

/**
 * Test sessions that must end with no console error, no policy violation and no request to
 * another origin. Call `open()` in a test; `closeAll()` after each test.
 */
export function sessions(getHarness, openPage) {
  let open = [];
  return {
    async open(options) {
      const session = await openPage(getHarness(), options);
      open.push(session);
      return session;
    },
    async closeAll() {
      const current = open;
      open = [];
      for (const session of current) {
        const violations = await session.violations().catch(() => []);
        await session.context.close();
        assert.deepEqual(violations, [], 'content security policy violations');
        assert.deepEqual(session.problems, [], 'console errors');
        assert.deepEqual(session.outside, [], 'requests off the machine');
      }
    },
  };
}
