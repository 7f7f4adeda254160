// Two photo-like 4000 × 3000 PNG pictures (smooth colour fields with grain, fixed seed); the
// second has 24 changed patches and one slightly brightened block.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const W = 4000;
const H = 3000;

function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function png(rgb) {
  const raw = Buffer.alloc((W * 3 + 1) * H);
  for (let y = 0; y < H; y++) rgb.copy(raw, y * (W * 3 + 1) + 1, y * W * 3, (y + 1) * W * 3);
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(8 + data.length + 4);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), 8 + data.length);
    return out;
  };
  const head = Buffer.alloc(13);
  head.writeUInt32BE(W, 0);
  head.writeUInt32BE(H, 4);
  head.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', head),
    chunk('IDAT', deflateSync(raw, { level: 1 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export function makePhotos(folder) {
  const random = rng(7);
  const a = Buffer.alloc(W * H * 3);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = (y * W + x) * 3;
      const grain = (random() - 0.5) * 10;
      a[i] = 120 + 90 * Math.sin(x / 430 + y / 900) + grain;
      a[i + 1] = 110 + 80 * Math.cos(y / 370 - x / 1300) + grain;
      a[i + 2] = 100 + 70 * Math.sin((x + y) / 650) + grain;
    }
  }
  const b = Buffer.from(a);
  for (let n = 0; n < 24; n++) {
    const x0 = Math.floor(random() * (W - 300));
    const y0 = Math.floor(random() * (H - 200));
    const w = 40 + Math.floor(random() * 260);
    const h = 30 + Math.floor(random() * 170);
    const colour = [random() * 255, random() * 255, random() * 255];
    for (let y = y0; y < y0 + h; y++) {
      for (let x = x0; x < x0 + w; x++) b.set(colour, (y * W + x) * 3);
    }
  }
  for (let y = 2400; y < 2800; y++) {
    for (let x = 200; x < 900; x++) {
      const i = (y * W + x) * 3;
      for (let c = 0; c < 3; c++) b[i + c] = Math.min(255, b[i + c] + 24);
    }
  }
  mkdirSync(folder, { recursive: true });
  const files = [join(folder, 'photo_a.png'), join(folder, 'photo_b.png')];
  writeFileSync(files[0], png(a));
  writeFileSync(files[1], png(b));
  return files;
}
