/**
 * A minimal compound file writer (version 3, 512-byte sectors) for tests. Streams below 4096
 * bytes go to the mini stream. `fatSectors` forces a larger FAT, so that more than 109 FAT
 * sectors need DIFAT sectors. The layout is returned so tests can damage precise places.
 */

const FREE = 0xffffffff;
const END = 0xfffffffe;
const FAT_SECT = 0xfffffffd;
const DIFAT_SECT = 0xfffffffc;
const NONE = 0xffffffff;

export interface StreamSpec {
  name: string;
  data: Uint8Array;
}

export interface CompoundLayout {
  bytes: Uint8Array;
  fatSectors: number[];
  difatSectors: number[];
  dirStart: number;
  miniFatStart: number;
  miniStreamStart: number;
  /** Start sector (regular) or mini sector (small streams) of each stream, by name. */
  streamStart: Record<string, number>;
  /** Byte offset of each directory entry (0 = root). */
  entryOffset: number[];
}

const sectorAt = (id: number) => (id + 1) * 512;

export function buildCompoundFile(
  streams: StreamSpec[],
  options: { fatSectors?: number } = {},
): CompoundLayout {
  // Order siblings by length then upper case, and chain them as right siblings.
  const sorted = [...streams].sort(
    (a, b) =>
      a.name.length - b.name.length ||
      (a.name.toUpperCase() < b.name.toUpperCase() ? -1 : a.name === b.name ? 0 : 1),
  );
  const small = sorted.filter((s) => s.data.length < 4096);
  const large = sorted.filter((s) => s.data.length >= 4096);
  const miniStart: Record<string, number> = {};
  const miniFat: number[] = [];
  let miniLength = 0;
  for (const s of small) {
    const n = Math.ceil(s.data.length / 64);
    miniStart[s.name] = n > 0 ? miniLength / 64 : END;
    for (let k = 0; k < n; k++) miniFat.push(k === n - 1 ? END : miniLength / 64 + k + 1);
    miniLength += n * 64;
  }
  const span = (bytes: number) => Math.ceil(bytes / 512);
  const dirSectors = span((sorted.length + 1) * 128);
  const miniFatSectors = span(miniFat.length * 4);
  const miniSectors = span(miniLength);
  const dataSectors = large.reduce((n, s) => n + span(s.data.length), 0);
  const rest = dirSectors + miniFatSectors + miniSectors + dataSectors;

  let fatCount = options.fatSectors ?? 1;
  let difatCount = 0;
  for (;;) {
    difatCount = Math.max(0, Math.ceil((fatCount - 109) / 127));
    const total = fatCount + difatCount + rest;
    if (total <= fatCount * 128) break;
    fatCount++;
  }
  const total = fatCount + difatCount + rest;
  const fat = new Array<number>(fatCount * 128).fill(FREE);
  const fatSectors = Array.from({ length: fatCount }, (_, i) => i);
  const difatSectors = Array.from({ length: difatCount }, (_, i) => fatCount + i);
  fatSectors.forEach((id) => (fat[id] = FAT_SECT));
  difatSectors.forEach((id) => (fat[id] = DIFAT_SECT));
  let next = fatCount + difatCount;
  const place = (count: number) => {
    if (count === 0) return END;
    const first = next;
    for (let k = 0; k < count; k++) fat[first + k] = k === count - 1 ? END : first + k + 1;
    next += count;
    return first;
  };
  const dirStart = place(dirSectors);
  const miniFatStart = place(miniFatSectors);
  const miniStreamStart = place(miniSectors);
  const streamStart: Record<string, number> = { ...miniStart };
  for (const s of large) streamStart[s.name] = place(span(s.data.length));

  const bytes = new Uint8Array(sectorAt(total - 1) + 512);
  const view = new DataView(bytes.buffer);
  bytes.set([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]);
  view.setUint16(0x18, 0x3e, true);
  view.setUint16(0x1a, 3, true);
  view.setUint16(0x1c, 0xfffe, true);
  view.setUint16(0x1e, 9, true);
  view.setUint16(0x20, 6, true);
  view.setUint32(0x2c, fatCount, true);
  view.setUint32(0x30, dirStart, true);
  view.setUint32(0x38, 4096, true);
  view.setUint32(0x3c, miniFatSectors ? miniFatStart : END, true);
  view.setUint32(0x40, miniFatSectors, true);
  view.setUint32(0x44, difatCount ? difatSectors[0] : END, true);
  view.setUint32(0x48, difatCount, true);
  for (let i = 0; i < 109; i++) view.setUint32(0x4c + i * 4, i < fatCount ? i : FREE, true);
  difatSectors.forEach((id, d) => {
    for (let i = 0; i < 127; i++) {
      const fatIndex = 109 + d * 127 + i;
      view.setUint32(sectorAt(id) + i * 4, fatIndex < fatCount ? fatIndex : FREE, true);
    }
    view.setUint32(sectorAt(id) + 508, d + 1 < difatCount ? difatSectors[d + 1] : END, true);
  });
  fat.forEach((v, i) => view.setUint32(sectorAt(fatSectors[i >> 7]) + (i & 127) * 4, v, true));

  const entryOffset: number[] = [];
  const entry = (
    index: number,
    name: string,
    type: number,
    child: number,
    right: number,
    start: number,
    size: number,
  ) => {
    const at = sectorAt(dirStart + (index >> 2)) + (index & 3) * 128;
    entryOffset.push(at);
    for (let i = 0; i < name.length; i++) view.setUint16(at + i * 2, name.charCodeAt(i), true);
    view.setUint16(at + 0x40, (name.length + 1) * 2, true);
    view.setUint8(at + 0x42, type);
    view.setUint8(at + 0x43, 1);
    view.setUint32(at + 0x44, NONE, true);
    view.setUint32(at + 0x48, right, true);
    view.setUint32(at + 0x4c, child, true);
    view.setUint32(at + 0x74, start, true);
    view.setUint32(at + 0x78, size, true);
  };
  entry(
    0,
    'Root Entry',
    5,
    sorted.length ? 1 : NONE,
    NONE,
    miniLength ? miniStreamStart : END,
    miniLength,
  );
  sorted.forEach((s, i) =>
    entry(
      i + 1,
      s.name,
      2,
      NONE,
      i + 1 < sorted.length ? i + 2 : NONE,
      streamStart[s.name],
      s.data.length,
    ),
  );
  miniFat.forEach((v, i) => view.setUint32(sectorAt(miniFatStart) + i * 4, v, true));
  for (let i = miniFat.length; i < miniFatSectors * 128; i++) {
    view.setUint32(sectorAt(miniFatStart) + i * 4, FREE, true);
  }
  for (const s of small) {
    const mini = miniStart[s.name];
    if (mini === END) continue;
    // Mini sectors are consecutive here, so the stream lies in one run of the container.
    const offset = mini * 64;
    bytes.set(s.data, sectorAt(miniStreamStart) + offset);
  }
  for (const s of large) {
    for (let k = 0; k * 512 < s.data.length; k++) {
      bytes.set(s.data.subarray(k * 512, (k + 1) * 512), sectorAt(streamStart[s.name] + k));
    }
  }
  return {
    bytes,
    fatSectors,
    difatSectors,
    dirStart,
    miniFatStart,
    miniStreamStart,
    streamStart,
    entryOffset,
  };
}
