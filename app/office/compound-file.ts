/**
 * A small reader for compound files (the OLE2 container an encrypted Office package travels in).
 * The input is untrusted: every sector number and length is checked against the file, chains are
 * walked at most once per sector, and nothing larger than the file itself is allocated.
 */

const SIGNATURE = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];
const HEADER_SIZE = 512;
const HEADER_DIFAT_COUNT = 109;
const DIR_ENTRY_SIZE = 128;
const MAX_REGULAR_SECTOR = 0xfffffffa;
const END_OF_CHAIN = 0xfffffffe;
const NO_STREAM = 0xffffffff;
const MINI_SECTOR_SIZE = 64;
const MINI_STREAM_CUTOFF = 4096;

const STREAM_ENTRY = 2;
const ROOT_ENTRY = 5;

export interface DirectoryEntry {
  name: string;
  type: number;
  left: number;
  right: number;
  child: number;
  start: number;
  size: number;
}

export interface CompoundFile {
  bytes: Uint8Array;
  sectorSize: number;
  sectorCount: number;
  fat: Uint32Array;
  miniFat: Uint32Array;
  entries: DirectoryEntry[];
}

function fail(what: string): never {
  throw new Error(`Damaged compound file: ${what}`);
}

function sectorOffset(file: Pick<CompoundFile, 'sectorSize' | 'sectorCount'>, id: number): number {
  if (id >= file.sectorCount) fail(`sector ${id} lies outside the file`);
  return (id + 1) * file.sectorSize;
}

/**
 * Sector numbers of a chain, stopping after `limit` sectors when given. A chain that revisits a
 * sector, leaves the table or ends early throws.
 */
function chain(
  table: Uint32Array,
  start: number,
  sectorLimit: number,
  what: string,
  needed?: number,
): number[] {
  const ids: number[] = [];
  const seen = new Uint8Array(Math.min(table.length, sectorLimit));
  let id = start;
  while (id !== END_OF_CHAIN) {
    if (needed !== undefined && ids.length === needed) break;
    if (id > MAX_REGULAR_SECTOR || id >= seen.length) fail(`${what} points past its table`);
    if (seen[id]) fail(`${what} runs in a cycle`);
    seen[id] = 1;
    ids.push(id);
    id = table[id];
  }
  if (needed !== undefined && ids.length < needed) fail(`${what} is shorter than its size`);
  return ids;
}

function readSectors(file: CompoundFile, ids: number[], size: number): Uint8Array {
  const out = new Uint8Array(size);
  let pos = 0;
  for (const id of ids) {
    if (pos >= size) break;
    const from = sectorOffset(file, id);
    const n = Math.min(file.sectorSize, size - pos);
    out.set(file.bytes.subarray(from, from + n), pos);
    pos += n;
  }
  if (pos < size) fail('a stream is shorter than its size');
  return out;
}

function u32Table(bytes: Uint8Array): Uint32Array {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const table = new Uint32Array(bytes.length >>> 2);
  for (let i = 0; i < table.length; i++) table[i] = view.getUint32(i * 4, true);
  return table;
}

function readFat(
  bytes: Uint8Array,
  view: DataView,
  geometry: Pick<CompoundFile, 'sectorSize' | 'sectorCount'>,
): Uint32Array {
  const { sectorSize, sectorCount } = geometry;
  const fatCount = view.getUint32(0x2c, true);
  const firstDifat = view.getUint32(0x44, true);
  const difatCount = view.getUint32(0x48, true);
  // Every FAT and DIFAT sector is a sector of this file.
  if (fatCount === 0 || fatCount > sectorCount) fail('impossible FAT size');
  if (difatCount > sectorCount) fail('impossible DIFAT size');

  const fatIds: number[] = [];
  for (let i = 0; i < Math.min(fatCount, HEADER_DIFAT_COUNT); i++) {
    fatIds.push(view.getUint32(0x4c + i * 4, true));
  }
  const perDifat = sectorSize / 4 - 1;
  const seen = new Set<number>();
  let difat = firstDifat;
  while (fatIds.length < fatCount) {
    if (seen.size >= difatCount || difat > MAX_REGULAR_SECTOR) fail('DIFAT ends too early');
    if (seen.has(difat)) fail('DIFAT runs in a cycle');
    seen.add(difat);
    const at = sectorOffset(geometry, difat);
    for (let i = 0; i < perDifat && fatIds.length < fatCount; i++) {
      fatIds.push(view.getUint32(at + i * 4, true));
    }
    difat = view.getUint32(at + perDifat * 4, true);
  }

  const fatBytes = new Uint8Array(fatCount * sectorSize);
  fatIds.forEach((id, i) => {
    if (id > MAX_REGULAR_SECTOR) fail('FAT sector missing');
    const from = sectorOffset(geometry, id);
    fatBytes.set(bytes.subarray(from, from + sectorSize), i * sectorSize);
  });
  return u32Table(fatBytes);
}

function readEntries(raw: Uint8Array, majorVersion: number): DirectoryEntry[] {
  const view = new DataView(raw.buffer, raw.byteOffset, raw.byteLength);
  const entries: DirectoryEntry[] = [];
  for (let at = 0; at + DIR_ENTRY_SIZE <= raw.length; at += DIR_ENTRY_SIZE) {
    const nameBytes = view.getUint16(at + 0x40, true);
    const chars = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
    let name = '';
    for (let i = 0; i < chars; i++) name += String.fromCharCode(view.getUint16(at + i * 2, true));
    const low = view.getUint32(at + 0x78, true);
    const high = view.getUint32(at + 0x7c, true);
    // Version 3 files may leave garbage in the high half of the size.
    const size = majorVersion === 3 ? low : high * 0x1_0000_0000 + low;
    entries.push({
      name,
      type: view.getUint8(at + 0x42),
      left: view.getUint32(at + 0x44, true),
      right: view.getUint32(at + 0x48, true),
      child: view.getUint32(at + 0x4c, true),
      start: view.getUint32(at + 0x74, true),
      size,
    });
  }
  return entries;
}

/** Parses the header, allocation tables and directory. Throws a plain Error on damage. */
export function readCompoundFile(bytes: Uint8Array): CompoundFile {
  if (bytes.length < HEADER_SIZE || SIGNATURE.some((b, i) => bytes[i] !== b)) {
    fail('not a compound file');
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const major = view.getUint16(0x1a, true);
  const shift = view.getUint16(0x1e, true);
  if (view.getUint16(0x1c, true) !== 0xfffe) fail('unknown byte order');
  if (!((major === 3 && shift === 9) || (major === 4 && shift === 12))) fail('unknown version');
  if (view.getUint16(0x20, true) !== 6) fail('unknown mini sector size');
  if (view.getUint32(0x38, true) !== MINI_STREAM_CUTOFF) fail('unknown mini stream cutoff');

  const sectorSize = 1 << shift;
  const sectorCount = Math.floor((bytes.length - sectorSize) / sectorSize);
  if (sectorCount < 1) fail('no sectors');
  const geometry = { sectorSize, sectorCount };
  const fat = readFat(bytes, view, geometry);
  const file: CompoundFile = { bytes, ...geometry, fat, miniFat: new Uint32Array(0), entries: [] };

  const dirIds = chain(fat, view.getUint32(0x30, true), sectorCount, 'directory chain');
  file.entries = readEntries(readSectors(file, dirIds, dirIds.length * sectorSize), major);
  const root = file.entries[0];
  if (!root || root.type !== ROOT_ENTRY) fail('no root entry');

  const miniFatStart = view.getUint32(0x3c, true);
  const miniFatCount = view.getUint32(0x40, true);
  if (miniFatCount > 0 && miniFatStart !== END_OF_CHAIN) {
    if (miniFatCount > sectorCount) fail('impossible mini FAT size');
    const ids = chain(fat, miniFatStart, sectorCount, 'mini FAT chain', miniFatCount);
    file.miniFat = u32Table(readSectors(file, ids, miniFatCount * sectorSize));
  }
  return file;
}

/** The top-level stream of that name (compared ignoring case), or null. */
export function findStream(file: CompoundFile, name: string): DirectoryEntry | null {
  const wanted = name.toUpperCase();
  const { entries } = file;
  const seen = new Set<number>();
  const stack = [entries[0].child];
  while (stack.length > 0) {
    const id = stack.pop()!;
    if (id === NO_STREAM) continue;
    if (id >= entries.length) fail('directory link points past the directory');
    if (seen.has(id)) fail('directory tree runs in a cycle');
    seen.add(id);
    const entry = entries[id];
    if (entry.type === STREAM_ENTRY && entry.name.toUpperCase() === wanted) return entry;
    stack.push(entry.left, entry.right);
  }
  return null;
}

function readMiniStream(file: CompoundFile, entry: DirectoryEntry): Uint8Array {
  const root = file.entries[0];
  const sectorsNeeded = Math.ceil(entry.size / MINI_SECTOR_SIZE);
  if (root.size > file.bytes.length) fail('mini stream larger than the file');
  const container = readSectors(
    file,
    chain(
      file.fat,
      root.start,
      file.sectorCount,
      'mini stream chain',
      Math.ceil(root.size / file.sectorSize),
    ),
    root.size,
  );
  const miniCount = Math.floor(container.length / MINI_SECTOR_SIZE);
  const ids = chain(file.miniFat, entry.start, miniCount, 'mini chain', sectorsNeeded);
  const out = new Uint8Array(entry.size);
  ids.forEach((id, i) => {
    const from = id * MINI_SECTOR_SIZE;
    const n = Math.min(MINI_SECTOR_SIZE, entry.size - i * MINI_SECTOR_SIZE);
    out.set(container.subarray(from, from + n), i * MINI_SECTOR_SIZE);
  });
  return out;
}

/** The bytes of a top-level stream, or null when there is none of that name. */
export function readStream(file: CompoundFile, name: string): Uint8Array | null {
  const entry = findStream(file, name);
  if (!entry) return null;
  if (entry.size > file.bytes.length) fail(`stream ${name} is larger than the file`);
  if (entry.size === 0) return new Uint8Array(0);
  if (entry.size < MINI_STREAM_CUTOFF) return readMiniStream(file, entry);
  const needed = Math.ceil(entry.size / file.sectorSize);
  const ids = chain(file.fat, entry.start, file.sectorCount, `chain of ${name}`, needed);
  return readSectors(file, ids, entry.size);
}
