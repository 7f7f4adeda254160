// End-to-end tests of the image tool in Chromium, against build/view served with the host's
// content security policy. Needs a fresh "npm run build".
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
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

async function openTool(options) {
  current = await openPage(harness, options);
  await current.load('/image/');
  return current.page;
}

/** An uncompressed RGB TIFF, w × h, filled with one colour. */
function tiff(w, h, [r, g, b]) {
  const entries = [
    [256, 3, 1, w],
    [257, 3, 1, h],
    [258, 3, 3, 0], // bits per sample, offset patched below
    [259, 3, 1, 1],
    [262, 3, 1, 2],
    [273, 4, 1, 0], // strip offset, patched below
    [277, 3, 1, 3],
    [278, 3, 1, h],
    [279, 4, 1, w * h * 3],
  ];
  const ifdAt = 8;
  const ifdSize = 2 + entries.length * 12 + 4;
  const bitsAt = ifdAt + ifdSize;
  const pixelsAt = bitsAt + 6;
  const out = Buffer.alloc(pixelsAt + w * h * 3);
  out.write('II', 0, 'latin1');
  out.writeUInt16LE(42, 2);
  out.writeUInt32LE(ifdAt, 4);
  out.writeUInt16LE(entries.length, ifdAt);
  entries.forEach(([tag, type, count, value], i) => {
    const at = ifdAt + 2 + i * 12;
    if (tag === 258) value = bitsAt;
    if (tag === 273) value = pixelsAt;
    out.writeUInt16LE(tag, at);
    out.writeUInt16LE(type, at + 2);
    out.writeUInt32LE(count, at + 4);
    if (type === 3 && count === 1) out.writeUInt16LE(value, at + 8);
    else out.writeUInt32LE(value, at + 8);
  });
  for (let i = 0; i < 3; i++) out.writeUInt16LE(8, bitsAt + i * 2);
  for (let p = 0; p < w * h; p++) out.set([r, g, b], pixelsAt + p * 3);
  return out;
}

async function chooseFile(page, side, file) {
  await page.locator(`[data-side="${side}"] input[type=file]`).setInputFiles(file);
}

async function compareSamples(page) {
  await page.getByRole('button', { name: 'Sample' }).click();
  await page.getByTestId('preview-modified').waitFor();
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  await page.getByText('% of pixels differ').waitFor();
}

const zoomText = (page) => page.getByTestId('zoom-text').textContent();
const changeItems = (page) => page.locator('.jx-changes-panel .jx-change');

describe('image tool', () => {
  it('compares the samples, lists the areas, and focuses an area in Highlight', async () => {
    const page = await openTool();
    await compareSamples(page);
    const status = await page.locator('.jx-status-bar').textContent();
    assert.match(status, /\d+(\.\d+)?% of pixels differ/);
    assert.match(status, /Changed areas: \d+/);
    assert.match(status, /\d+\.\d\d% similar/);
    await page.getByRole('button', { name: 'Changes', exact: true }).click();
    const count = await changeItems(page).count();
    assert.ok(count >= 3, `areas listed: ${count}`);
    assert.match(await changeItems(page).first().textContent(), /\d+ × \d+ px/);
    assert.match(await changeItems(page).first().textContent(), /CHANGED/);
    assert.equal(await page.getByTestId('area-box').count(), count);

    await page.getByRole('radio', { name: 'Slider' }).click();
    await changeItems(page).nth(1).click();
    await page.getByTestId('diff-image').waitFor();
    assert.equal(
      await page.getByRole('radio', { name: 'Highlight' }).getAttribute('aria-checked'),
      'true',
    );
    assert.notEqual(await zoomText(page), '100%');
    assert.equal(await changeItems(page).nth(1).getAttribute('aria-current'), 'true');

    // Changing the view mode resets the zoom.
    await page.getByRole('radio', { name: 'Fade' }).click();
    assert.equal(await zoomText(page), '100%');
  });

  it('steps areas with "j" but types a "j" inside a text field', async () => {
    const page = await openTool();
    await compareSamples(page);
    await page.getByRole('button', { name: 'Changes', exact: true }).click();
    await changeItems(page).first().waitFor();
    await page.locator('body').press('j');
    assert.equal(await changeItems(page).nth(1).getAttribute('aria-current'), 'true');
    await page.locator('body').press('k');
    assert.equal(await changeItems(page).nth(0).getAttribute('aria-current'), 'true');

    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const title = page
      .locator('dialog[open] input[type=text], dialog[open] input:not([type])')
      .first();
    await title.click();
    await title.press('j');
    assert.equal(await title.inputValue(), 'j');
    assert.equal(await changeItems(page).nth(0).getAttribute('aria-current'), 'true');
  });

  it('starts Flicker paused when the user prefers reduced motion', async () => {
    const page = await openTool();
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await compareSamples(page);
    await page.getByRole('radio', { name: 'Flicker' }).click();
    await page.getByRole('button', { name: 'Play', exact: true }).waitFor();
    const side = page.getByTestId('flicker-side');
    assert.equal(await side.textContent().then((t) => t.trim()), 'Original');
    await page.waitForTimeout(800);
    assert.equal(await side.textContent().then((t) => t.trim()), 'Original');
    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await page.getByRole('radio', { name: 'Blend' }).click();
    await page.getByRole('radio', { name: 'Flicker' }).click();
    await page.getByRole('button', { name: 'Pause', exact: true }).waitFor();
  });

  it('loads a TIFF through ImageMagick and keeps the file’s own name, size and type', async () => {
    const page = await openTool();
    const bytes = tiff(40, 30, [200, 30, 30]);
    await chooseFile(page, 'original', { name: 'scan.tif', mimeType: 'image/tiff', buffer: bytes });
    await page.getByTestId('preview-original').waitFor({ timeout: 60000 });
    const zone = page.locator('[data-side="original"] .jx-drop-zone');
    assert.match(await zone.textContent(), /scan\.tif/);
    assert.match(
      await zone.textContent(),
      new RegExp(`40 × 30 · ${(bytes.length / 1024).toFixed(1)} KB`),
    );
  });

  it('refuses a renamed text file and keeps the side’s picture', async () => {
    const page = await openTool();
    await page.getByRole('button', { name: 'Sample' }).click();
    await page.getByTestId('preview-original').waitFor();
    const before = await page.getByTestId('preview-original').getAttribute('src');
    await chooseFile(page, 'original', {
      name: 'notes.png',
      mimeType: 'image/png',
      buffer: Buffer.from('just some text, not a picture\n'),
    });
    await page
      .getByText(
        'notes.png isn’t an image your browser can display. Try PNG, JPG, WebP, GIF, AVIF or BMP.',
      )
      .waitFor({ timeout: 60000 });
    assert.equal(await page.getByTestId('preview-original').getAttribute('src'), before);
    assert.match(
      await page.locator('[data-side="original"] .jx-drop-zone').textContent(),
      /screenshot_v1\.png/,
    );
  });

  it('exports the Slider view as PNG split at the divider', async () => {
    const page = await openTool();
    await compareSamples(page);
    await page.getByRole('radio', { name: 'Slider' }).click();
    const handle = page.getByRole('slider', { name: 'Compare position' });
    await handle.focus();
    for (let i = 0; i < 5; i++) await handle.press('ArrowLeft');
    assert.equal(await handle.getAttribute('aria-valuenow'), '40');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      (async () => {
        await page.getByRole('button', { name: 'Export' }).click();
        await page.getByRole('menuitem', { name: 'PNG of this view' }).click();
      })(),
    ]);
    assert.equal(download.suggestedFilename(), 'image-slider.png');
    const png = await readFile(await download.path());
    // The samples differ in the button at x 180–320, y 220–233: blue before, red after.
    const pixels = await page.evaluate(async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      const at = (x, y) => [...ctx.getImageData(x, y, 1, 1).data.slice(0, 3)];
      return { width: bitmap.width, left: at(255, 225), right: at(256, 225) };
    }, png.toString('base64'));
    assert.equal(pixels.width, 640);
    assert.deepEqual(pixels.left, [46, 110, 230]);
    assert.deepEqual(pixels.right, [220, 70, 60]);
  });

  it('finds the comparison again in the history after Clear and compares it', async () => {
    const page = await openTool();
    await compareSamples(page);
    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await page.getByRole('button', { name: 'Sample' }).waitFor();
    await page.getByRole('button', { name: 'History — Recent comparisons' }).click();
    await page.locator('.jx-history-restore').first().click();
    await page.getByText('% of pixels differ').waitFor();
    assert.equal(await page.locator('[data-stage]').getAttribute('data-stage'), 'view');
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    assert.match(
      await page.locator('[data-side="modified"] .jx-drop-zone').textContent(),
      /screenshot_v2\.png/,
    );
  });

  it('pins a comment to a point of the picture', async () => {
    const page = await openTool();
    await compareSamples(page);
    await page.getByRole('button', { name: 'Comments', exact: true }).click();
    await page.getByText('Then click the spot on the image you want to point at.').waitFor();
    await page.getByRole('button', { name: 'Add comment' }).click();
    const layer = page.getByTitle('Click to place a comment');
    const box = await layer.boundingBox();
    await layer.click({ position: { x: box.width * 0.25, y: box.height * 0.5 } });
    await page.getByText('25%, 50%').first().waitFor();
    await page.getByRole('textbox', { name: 'Add a comment' }).fill('The button turned red');
    await page.getByRole('button', { name: 'Comment', exact: true }).click();
    await page.getByRole('button', { name: 'View comment 1' }).waitFor();
    assert.match(await page.locator('.jx-comment-list').textContent(), /25%, 50%/);
  });

  it('limits the comparison to a drawn compare region', async () => {
    const page = await openTool();
    await compareSamples(page);
    await page.getByRole('button', { name: 'Adjust', exact: true }).click();
    await page.getByRole('tab', { name: 'Regions' }).click();
    await page.getByLabel('Compare', { exact: true }).check();
    const preview = page.locator('.jx-preview');
    const r = await preview.boundingBox();
    // The button of the samples: x 180–320, y 220–256 of 640 × 400.
    await page.mouse.move(r.x + (170 / 640) * r.width, r.y + (210 / 400) * r.height);
    await page.mouse.down();
    await page.mouse.move(r.x + (330 / 640) * r.width, r.y + (266 / 400) * r.height, { steps: 5 });
    await page.mouse.up();
    await page.getByText('Compare region').waitFor();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() =>
      /Region-limited/.test(document.querySelector('.jx-status-bar').textContent),
    );
    await page.waitForFunction(
      () => document.querySelector('[data-busy]').dataset.busy === 'false',
    );
    assert.match(await page.locator('.jx-status-bar').textContent(), /Changed areas: 1\b/);
    assert.match(await page.getByRole('button', { name: /^Adjust/ }).textContent(), /Adjust •/);
  });

  it('shares the comparison as a link that opens compared in another browser', async () => {
    const page = await openTool();
    await compareSamples(page);
    const status = (p) => p.locator('.jx-status-bar').textContent();
    const before = (await status(page)).match(/[\d.]+% of pixels differ/)[0];
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    const save = page.getByRole('dialog', { name: 'Save comparison online' });
    await save.getByRole('button', { name: 'Get shareable link' }).click();
    const link = await page.getByRole('textbox', { name: 'Shareable link' }).inputValue();
    assert.match(link, /\/image\/\?id=[\w-]{10,}$/);

    const other = await openPage(harness);
    try {
      await other.page.goto(link);
      await other.page.getByText('% of pixels differ').waitFor({ timeout: 30000 });
      assert.match(await status(other.page), new RegExp(before.replace('.', '\\.')));
      await other.page.getByRole('button', { name: 'Edit', exact: true }).click();
      assert.match(
        await other.page.locator('[data-side="original"] .jx-drop-zone').textContent(),
        /screenshot_v1\.png/,
      );
      assert.deepEqual(other.problems, []);
    } finally {
      await other.context.close();
    }
  });

  it('applies the alignment to the modified picture and compares again', async () => {
    const page = await openTool();
    await compareSamples(page);
    const pct = async () =>
      Number(
        (await page.locator('.jx-status-bar').textContent()).match(/([\d.]+)% of pixels differ/)[1],
      );
    const before = await pct();
    const runs = await page.locator('[data-runs]').getAttribute('data-runs');
    await page.getByRole('button', { name: 'Adjust', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Rotate' }).fill('90');
    await page.getByRole('spinbutton', { name: 'Rotate' }).press('Tab');
    await page.getByRole('button', { name: 'Apply' }).click();
    await page.waitForFunction((n) => {
      const root = document.querySelector('[data-runs]');
      return Number(root.dataset.runs) > n && root.dataset.busy === 'false';
    }, Number(runs));
    assert.ok((await pct()) > before + 20, 'a quarter turn changes most pixels');
    assert.match(await page.getByRole('button', { name: /^Adjust/ }).textContent(), /Adjust •/);
    // The rotated copy keeps the picture's own size.
    assert.doesNotMatch(await page.locator('.jx-status-bar').textContent(), /Sizes differ/);
  });
});
