import { describe, expect, it } from 'vitest';
import { readCompoundFile, readStream } from './compound-file';
import { buildCompoundFile, type CompoundLayout } from './test-support/cfb-writer';
import { fixture } from './test-support/fixtures';

const pattern = (length: number, seed: number) =>
  Uint8Array.from({ length }, (_, i) => (i * 31 + seed) & 0xff);

const SMALL = pattern(300, 1);
const LARGE = pattern(9000, 2);
const build = (options?: { fatSectors?: number }) =>
  buildCompoundFile(
    [
      { name: 'Small', data: SMALL },
      { name: 'LargeStream', data: LARGE },
    ],
    options,
  );

describe('compound file reader', () => {
  it('reads small (mini stream) and large streams by name, ignoring case', () => {
    const file = readCompoundFile(build().bytes);
    expect(readStream(file, 'small')).toEqual(SMALL);
    expect(readStream(file, 'LargeStream')).toEqual(LARGE);
    expect(readStream(file, 'Missing')).toBeNull();
  });

  it('follows DIFAT sectors when the FAT has more than 109 sectors', () => {
    const layout = build({ fatSectors: 130 });
    expect(layout.difatSectors.length).toBe(1);
    expect(readStream(readCompoundFile(layout.bytes), 'LargeStream')).toEqual(LARGE);
  });

  it('reads the streams of a file written by LibreOffice', () => {
    const file = readCompoundFile(fixture('standard-aes128.docx'));
    expect([...readStream(file, 'EncryptionInfo')!.subarray(0, 4)]).toEqual([3, 0, 2, 0]);
    expect(readStream(file, 'EncryptedPackage')!.length).toBeGreaterThan(4096);
  });

  type Damage = (layout: CompoundLayout, view: DataView) => Uint8Array | void;
  const setFat = (l: CompoundLayout, v: DataView, index: number, value: number) =>
    v.setUint32((l.fatSectors[index >> 7] + 1) * 512 + (index & 127) * 4, value, true);
  const large = (l: CompoundLayout) => l.streamStart.LargeStream;
  const largeEntry = (l: CompoundLayout) => l.entryOffset[2];

  const damages: [string, Damage, { fatSectors?: number }?][] = [
    ['cut inside the header', (l) => l.bytes.subarray(0, 300)],
    ['cut after the directory', (l) => l.bytes.subarray(0, (l.dirStart + 2) * 512)],
    ['cut in the middle of a stream', (l) => l.bytes.subarray(0, (large(l) + 5) * 512)],
    ['wrong signature', (_, v) => v.setUint8(7, 0)],
    ['unknown sector size', (_, v) => v.setUint16(0x1e, 20, true)],
    ['FAT larger than the file', (_, v) => v.setUint32(0x2c, 0xffffffff, true)],
    ['FAT sector beyond the file', (_, v) => v.setUint32(0x4c, 0x7fffffff, true)],
    ['stream chain in a cycle', (l, v) => setFat(l, v, large(l) + 3, large(l))],
    ['stream chain pointing outside', (l, v) => setFat(l, v, large(l), 0xfffff)],
    ['stream chain ending early', (l, v) => setFat(l, v, large(l) + 1, 0xfffffffe)],
    ['directory chain in a cycle', (l, v) => setFat(l, v, l.dirStart, l.dirStart)],
    ['huge stream size', (l, v) => v.setUint32(largeEntry(l) + 0x78, 0xfffffff0, true)],
    ['huge mini stream size', (l, v) => v.setUint32(l.entryOffset[0] + 0x78, 0x7ffffff0, true)],
    ['mini chain in a cycle', (l, v) => v.setUint32((l.miniFatStart + 1) * 512, 0, true)],
    ['directory tree in a cycle', (l, v) => v.setUint32(largeEntry(l) + 0x48, 1, true)],
    ['sibling link past the directory', (l, v) => v.setUint32(largeEntry(l) + 0x48, 999, true)],
    [
      'DIFAT in a cycle',
      (l, v) => v.setUint32((l.difatSectors[0] + 1) * 512 + 508, l.difatSectors[0], true),
      { fatSectors: 250 },
    ],
    ['DIFAT count too small', (_, v) => v.setUint32(0x48, 0, true), { fatSectors: 130 }],
  ];

  it.each(damages)('a damaged file (%s) throws a plain Error', (_, damage, options) => {
    const layout = build(options);
    const view = new DataView(layout.bytes.buffer);
    const bytes = damage(layout, view) ?? layout.bytes;
    const read = () => {
      const file = readCompoundFile(bytes);
      readStream(file, 'Small');
      readStream(file, 'LargeStream');
      // A name that is absent walks the whole directory tree.
      readStream(file, 'Missing');
    };
    expect(read).toThrow(/^Damaged compound file/);
  });
});
