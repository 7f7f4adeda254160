import { deflateSync } from 'node:zlib';
import { PDFDocument } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { collectFigures, placements, unitBox } from './collect-figures';
import { OPS } from './ops';
import { openTestPdf } from './test-pdf';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  out.set(new TextEncoder().encode(type), 4);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

/** An RGB PNG whose pixel colour comes from a function of (x, y). */
function png(width: number, height: number, colour: (x: number, y: number) => number[]) {
  const raw = new Uint8Array(height * (1 + width * 3));
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) raw.set(colour(x, y), y * (1 + width * 3) + 1 + x * 3);
  }
  const header = new Uint8Array(13);
  const hv = new DataView(header.buffer);
  hv.setUint32(0, width);
  hv.setUint32(4, height);
  header.set([8, 2, 0, 0, 0], 8);
  const parts = [
    new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', new Uint8Array(deflateSync(raw))),
    chunk('IEND', new Uint8Array()),
  ];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

const PAGE = { width: 600, height: 800 };
const halfBlackHalfRed = png(40, 20, (x) => (x < 20 ? [0, 0, 0] : [255, 0, 0]));

describe('picture collection', () => {
  it('records each picture with its clipped box, size and fingerprint', async () => {
    const doc = await PDFDocument.create();
    const image = await doc.embedPng(halfBlackHalfRed);
    const page = doc.addPage([PAGE.width, PAGE.height]);
    // Drawn at 60 × 30 pt, 120 pt from the left and 100 pt from the top.
    page.drawImage(image, { x: 120, y: PAGE.height - 130, width: 60, height: 30 });
    // The same picture again at the same place adds nothing.
    page.drawImage(image, { x: 120, y: PAGE.height - 130, width: 60, height: 30 });
    // Running off the right edge: clipped to the page, size kept unclipped.
    page.drawImage(image, { x: 560, y: 100, width: 80, height: 40 });
    // Bullets and rules are ignored.
    page.drawImage(image, { x: 300, y: 300, width: 11, height: 40 });
    page.drawImage(image, { x: 300, y: 400, width: 200, height: 2 });
    const second = doc.addPage([PAGE.width, PAGE.height]);
    second.drawImage(image, { x: 0, y: 0, width: 600, height: 800 });

    const pdf = await openTestPdf(await doc.save());
    const figures = await collectFigures(pdf);
    await pdf.destroy();

    expect(figures.map(({ page, x, y, w, h, pt }) => ({ page, x, y, w, h, pt }))).toEqual([
      { page: 1, x: 120 / 600, y: 100 / 800, w: 60 / 600, h: 30 / 800, pt: { w: 60, h: 30 } },
      {
        page: 1,
        x: 560 / 600,
        y: (800 - 140) / 800,
        w: 40 / 600,
        h: 40 / 800,
        pt: { w: 80, h: 40 },
      },
      { page: 2, x: 0, y: 0, w: 1, h: 1, pt: { w: 600, h: 800 } },
    ]);
    const [first] = figures;
    // Left half black, right half red (luminance 0.299 × 255).
    expect(first.thumb.slice(0, 32)).toEqual([...Array(16).fill(0), ...Array(16).fill(76)]);
    expect(first.thumb.slice(31 * 32)).toEqual([...Array(16).fill(0), ...Array(16).fill(76)]);
    expect(first.rgb).toEqual([128, 0, 0]);
  });

  it('maps pictures through saved states, transforms and forms', () => {
    const view = [1, 0, 0, -1, 0, 800];
    const fn = [
      OPS.save,
      OPS.transform,
      OPS.paintImageXObject,
      OPS.restore,
      OPS.paintFormXObjectBegin,
      OPS.paintImageXObjectRepeat,
      OPS.paintFormXObjectEnd,
      OPS.paintImageXObject,
    ];
    const args = [
      null,
      [50, 0, 0, 20, 100, 700],
      ['img_p0_1', 1, 1],
      null,
      [
        [1, 0, 0, 1, 10, 0],
        [0, 0, 100, 100],
      ],
      ['img_p0_2', 30, 30, [0, 0, 100, 0]],
      null,
      ['img_p0_3', 1, 1],
    ];
    const boxes = placements(fn, args, view).map((p) => [p.image, unitBox(p.matrix)]);
    expect(boxes).toEqual([
      ['img_p0_1', { left: 100, top: 80, right: 150, bottom: 100 }],
      ['img_p0_2', { left: 10, top: 770, right: 40, bottom: 800 }],
      ['img_p0_2', { left: 110, top: 770, right: 140, bottom: 800 }],
      ['img_p0_3', { left: 0, top: 799, right: 1, bottom: 800 }],
    ]);
  });
});
