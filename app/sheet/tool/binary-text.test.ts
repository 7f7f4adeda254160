import { expect, it } from 'vitest';
import { looksBinary } from './binary-text';

it.each([
  ['CSV text', new TextEncoder().encode('id,name\n1,Åsa\n'), false],
  ['empty', new Uint8Array(0), false],
  ['UTF-16 text', new Uint8Array([0xff, 0xfe, 0x61, 0x00]), true],
  [
    'a PNG header',
    new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]),
    true,
  ],
])('%s → %s', (_name, bytes, binary) => {
  expect(looksBinary(bytes)).toBe(binary);
});
