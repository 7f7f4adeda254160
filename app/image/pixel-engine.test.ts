import { describe, expect, it } from 'vitest';
import table from '../../engine/image/tests/pixel_cases.json';
import {
  answerPixelRequest,
  loadPixelEngine,
  transferablesOf,
  type ChangedArea,
  type PixelOptions,
  type RgbaPicture,
} from './pixel-engine';

type Rgba = [number, number, number, number];
type Quad = [number, number, number, number];

interface PictureDescription {
  size: [number, number];
  fill: Rgba;
  rects?: [number, number, number, number, Rgba][];
  noise?: { seed: number; amount: number };
}

interface ExpectedArea {
  box: Quad;
  pixels: number;
  changed?: number;
}

interface PixelCase {
  name: string;
  original: PictureDescription;
  modified: PictureDescription;
  options: PixelOptions;
  expect: {
    misMatchPercentage?: number;
    changedPixels?: number;
    isSameDimensions?: boolean;
    dimensionDifference?: [number, number];
    diffBounds?: Quad;
    diffSize?: [number, number];
    differ?: string;
    similar?: string;
    diffPixels?: [number, number, Rgba][];
    diffHash?: number;
    areas?: ExpectedArea[];
    foundAreas?: ExpectedArea[];
    crops?: { box: Quad; size: [number, number] }[];
    crops1?: { box: Quad; size: [number, number] }[];
  };
}

const cases = (table as unknown as { cases: PixelCase[] }).cases;

function picture(description: PictureDescription): RgbaPicture {
  const [width, height] = description.size;
  const data = new Uint8Array(width * height * 4);
  const paint = (x0: number, y0: number, w: number, h: number, c: Rgba) => {
    for (let y = Math.max(0, y0); y < Math.min(height, y0 + h); y++) {
      for (let x = Math.max(0, x0); x < Math.min(width, x0 + w); x++)
        data.set(c, (y * width + x) * 4);
    }
  };
  paint(0, 0, width, height, description.fill);
  for (const [x, y, w, h, c] of description.rects ?? []) paint(x, y, w, h, c);
  if (description.noise) {
    // xorshift32; each byte is replaced with a chance of `amount` percent.
    let x = description.noise.seed >>> 0;
    for (let i = 0; i < data.length; i++) {
      x ^= x << 13;
      x >>>= 0;
      x ^= x >>> 17;
      x ^= x << 5;
      x >>>= 0;
      if (x % 100 < description.noise.amount) data[i] = (x >>> 8) & 255;
    }
  }
  return { width, height, data };
}

function fnv1a(bytes: Uint8Array): number {
  let h = 2166136261;
  for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
  return h;
}

const quad = (b: { left: number; top: number; right: number; bottom: number }): Quad => [
  b.left,
  b.top,
  b.right,
  b.bottom,
];

function expectAreas(areas: ChangedArea[], expected: ExpectedArea[]) {
  expect(areas.map((a) => ({ box: quad(a.box), pixels: a.pixels }))).toEqual(
    expected.map((a) => ({ box: a.box, pixels: a.pixels })),
  );
  expected.forEach((a, i) => {
    if (a.changed !== undefined) expect(areas[i].changed).toBeCloseTo(a.changed, 12);
  });
}

describe('pixel engine (WebAssembly) on the shared case table', () => {
  it.each(cases.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const engine = await loadPixelEngine();
    const original = picture(c.original);
    const modified = picture(c.modified);
    const e = c.expect;
    const r = engine.diff(original, modified, c.options);

    if (e.misMatchPercentage !== undefined) expect(r.misMatchPercentage).toBe(e.misMatchPercentage);
    if (e.changedPixels !== undefined) expect(r.changedPixels).toBe(e.changedPixels);
    if (e.isSameDimensions !== undefined) expect(r.isSameDimensions).toBe(e.isSameDimensions);
    if (e.dimensionDifference) {
      expect([r.dimensionDifference.width, r.dimensionDifference.height]).toEqual(
        e.dimensionDifference,
      );
    }
    if (e.diffBounds) expect(quad(r.diffBounds)).toEqual(e.diffBounds);
    if (e.diffSize) expect([r.diff?.width, r.diff?.height]).toEqual(e.diffSize);
    const shown = engine.similarity(r.misMatchPercentage);
    if (e.differ) expect(shown.differ).toBe(e.differ);
    if (e.similar) expect(shown.similar).toBe(e.similar);
    for (const [x, y, rgba] of e.diffPixels ?? []) {
      const at = (y * r.diff!.width + x) * 4;
      expect([...r.diff!.data.subarray(at, at + 4)], `diff pixel ${x},${y}`).toEqual(rgba);
    }
    if (e.diffHash !== undefined) expect(fnv1a(r.diff!.data)).toBe(e.diffHash);
    if (e.areas) expectAreas(r.areas, e.areas);
    if (e.foundAreas) {
      const found = engine.findAreas(original, modified, c.options);
      expect([found.width, found.height]).toEqual(c.original.size);
      expectAreas(found.areas, e.foundAreas);
    }
    for (const [key, count] of [
      ['crops', 6],
      ['crops1', 1],
    ] as const) {
      const expected = e[key];
      if (!expected) continue;
      const crops = engine.areaCrops(original, modified, c.options, count);
      expect(
        crops.map((k) => ({ box: quad(k.box), size: [k.original.width, k.original.height] })),
      ).toEqual(expected);
      for (const k of crops) {
        expect(k.original.data.length).toBe(k.original.width * k.original.height * 4);
        expect(k.modified.data.length).toBe(k.original.data.length);
      }
    }
  });
});

describe('pixel worker replies', () => {
  const white = (width: number, height: number): RgbaPicture => ({
    width,
    height,
    data: new Uint8Array(width * height * 4).fill(255),
  });

  it('answers a compare request with the figures, the areas and a transferable image', async () => {
    const modified = white(16, 16);
    (modified.data as Uint8Array).fill(0, 0, 16 * 4 * 4); // four black rows
    const reply = await answerPixelRequest({ type: 'compare', original: white(16, 16), modified });
    expect(reply.type).toBe('compare');
    if (reply.type !== 'compare') return;
    expect(reply.payload.misMatchPercentage).toBe(25);
    expect(reply.payload.areas).toHaveLength(1);
    expect(reply.payload.diff?.data.length).toBe(16 * 16 * 4);
    expect(transferablesOf(reply)).toEqual([reply.payload.diff!.data.buffer]);
  });

  it('copies the difference image into a given buffer of the right length', async () => {
    const engine = await loadPixelEngine();
    const target = new Uint8Array(2 * 2 * 4);
    const r = engine.diff(white(2, 2), white(2, 2), { transparency: 0 }, true, target);
    expect(r.diff?.data).toBe(target);
    expect([...target]).toEqual(Array(4).fill([255, 255, 255, 0]).flat());
    const wrongLength = new Uint8Array(3);
    expect(engine.diff(white(2, 2), white(2, 2), {}, true, wrongLength).diff?.data).not.toBe(
      wrongLength,
    );
  });

  it('paints a handed-back buffer only when it fits and is no picture', async () => {
    const black = (width: number, height: number): RgbaPicture => ({
      width,
      height,
      data: new Uint8Array(width * height * 4).fill(0),
    });
    // A run of another size hands back its buffer: a new array is made.
    const first = await answerPixelRequest({
      type: 'compare',
      original: white(3, 3),
      modified: black(3, 3),
    });
    const previous = first.type === 'compare' ? first.payload.diff!.data : undefined;
    const other = await answerPixelRequest({
      type: 'compare',
      original: white(2, 2),
      modified: white(2, 2),
      target: previous!.buffer,
    });
    expect(other.type === 'compare' && other.payload.diff!.data.buffer).not.toBe(previous!.buffer);
    expect(other.type === 'compare' && other.payload.diff!.data.length).toBe(16);
    // The same size again: the handed-back buffer (transferred as an ArrayBuffer) is painted.
    const again = await answerPixelRequest({
      type: 'compare',
      original: white(3, 3),
      modified: white(3, 3),
      options: { transparency: 0 },
      target: previous!.buffer,
    });
    expect(again.type === 'compare' && again.payload.diff!.data.buffer).toBe(previous!.buffer);
    expect([...previous!]).toEqual(Array(9).fill([255, 255, 255, 0]).flat());
    // A buffer transferred away meanwhile is no target, and no error either.
    const gone = structuredClone(previous!.buffer, { transfer: [previous!.buffer] });
    const detached = await answerPixelRequest({
      type: 'compare',
      original: white(3, 3),
      modified: white(3, 3),
      target: previous!.buffer,
    });
    expect(detached.type === 'compare' && detached.payload.diff!.data.length).toBe(36);
    expect(gone.byteLength).toBe(36);
    // A picture's own memory is never painted over, even when its length fits.
    const engine = await loadPixelEngine();
    const original = white(2, 2);
    const modified = black(2, 2);
    const views = [
      original.data as Uint8Array,
      new Uint8Array((modified.data as Uint8Array).buffer),
    ];
    for (const target of views) {
      const r = engine.diff(original, modified, {}, true, target);
      expect(r.diff?.data).not.toBe(target);
      expect(r.changedPixels).toBe(4);
    }
    expect([...(original.data as Uint8Array)]).toEqual(Array(16).fill(255));
    expect([...(modified.data as Uint8Array)]).toEqual(Array(16).fill(0));
  });

  it('keeps both pictures in engine memory while the same arrays come again', async () => {
    const engine = await loadPixelEngine();
    const original = white(8, 8);
    const modified = white(8, 8);
    (modified.data as Uint8Array).fill(0, 0, 8 * 4 * 2); // two black rows
    expect(engine.diff(original, modified, {}, false).changedPixels).toBe(16);
    // An option change on the same arrays: the kept copies are compared (a
    // change made in place is not seen), with the new options.
    (modified.data as Uint8Array).fill(0, 0, 8 * 4 * 4);
    expect(engine.diff(original, modified, { sensitivity: 'lowest' }, false).changedPixels).toBe(
      16,
    );
    expect(engine.findAreas(original, modified).areas.map((a) => a.pixels)).toEqual([16]);
    // A new array on one side is copied again; the other side stays.
    const fresh = { ...modified, data: new Uint8Array(modified.data as Uint8Array) };
    expect(engine.diff(original, fresh, {}, false).changedPixels).toBe(32);
    // A kept picture of another size is replaced, not reused.
    expect(engine.diff(original, white(4, 4), { resize: false }, false).changedPixels).toBe(48);
  });

  it('skips the difference image when asked', async () => {
    const reply = await answerPixelRequest({
      type: 'compare',
      original: white(4, 4),
      modified: white(4, 4),
      image: false,
    });
    expect(reply.type === 'compare' && reply.payload.diff).toBeUndefined();
  });

  it('accepts ImageData-like clamped arrays and ArrayBuffers', async () => {
    const a = white(3, 2);
    const reply = await answerPixelRequest({
      type: 'areas',
      original: { ...a, data: new Uint8ClampedArray(a.data as Uint8Array) },
      modified: { ...a, data: (a.data as Uint8Array).buffer },
    });
    expect(reply).toEqual({ type: 'areas', payload: { width: 3, height: 2, areas: [] } });
  });

  const bad: [string, unknown, string][] = [
    [
      'zero-size pictures',
      {
        type: 'compare',
        original: { width: 0, height: 0, data: new Uint8Array(0) },
        modified: white(2, 2),
      },
      'The original picture has no pixels.',
    ],
    [
      'an empty buffer with a claimed size',
      {
        type: 'compare',
        original: white(2, 2),
        modified: { width: 2, height: 2, data: new Uint8Array(0) },
      },
      'The modified picture has no pixel data.',
    ],
    [
      'a buffer shorter than its size',
      {
        type: 'compare',
        original: white(2, 2),
        modified: { width: 3, height: 3, data: new Uint8Array(16) },
      },
      'The modified picture should hold 36 bytes of RGBA pixels but holds 16.',
    ],
    [
      'a huge claimed size',
      {
        type: 'areas',
        original: { width: 1e9, height: 1e9, data: new Uint8Array(16) },
        modified: white(2, 2),
      },
      'The original picture is too large.',
    ],
    [
      'a size that is not a number',
      {
        type: 'crops',
        original: { width: '2', height: 2, data: new Uint8Array(16) },
        modified: white(2, 2),
      },
      'The original picture has no pixels.',
    ],
    [
      'pixels that are not bytes',
      {
        type: 'compare',
        original: { width: 1, height: 1, data: [1, 2, 3, 4] },
        modified: white(1, 1),
      },
      'The original picture has no RGBA bytes.',
    ],
    ['no pictures', { type: 'compare' }, 'The original picture is missing.'],
    [
      'an unknown option',
      {
        type: 'compare',
        original: white(1, 1),
        modified: white(1, 1),
        options: { colour: '#fff' },
      },
      'unknown option "colour"',
    ],
    [
      'a bad option value',
      {
        type: 'compare',
        original: white(1, 1),
        modified: white(1, 1),
        options: { diffType: 'wavy' },
      },
      'diffType must be one of movement, flat, flatDifferenceIntensity, movementDifferenceIntensity, diffOnly',
    ],
    [
      'too many ignore regions',
      {
        type: 'compare',
        original: white(1, 1),
        modified: white(1, 1),
        options: { ignoreRegions: Array(6).fill({ left: 0, top: 0, right: 1, bottom: 1 }) },
      },
      'At most 5 ignoreRegions are allowed.',
    ],
    [
      'an unknown request',
      { type: 'paint', original: white(1, 1), modified: white(1, 1) },
      'pixel diff: unknown request type paint',
    ],
    ['no record', 42, 'pixel diff: the request must be a record {type, original, modified}'],
  ];

  it.each(bad)('%s gives an error reply', async (_name, request, message) => {
    expect(await answerPixelRequest(request)).toEqual({ type: 'error', message });
  });

  it('keeps working after error replies', async () => {
    const reply = await answerPixelRequest({
      type: 'compare',
      original: white(2, 2),
      modified: white(2, 2),
    });
    expect(reply.type === 'compare' && reply.payload.misMatchPercentage).toBe(0);
  });
});
