import { describe, expect, it } from 'vitest';
import {
  bytesMediaType,
  fileMediaType,
  formatText,
  pictureHint,
  sizeText,
  undecodableText,
} from './media-type';

describe('media types', () => {
  it.each([
    ['photo.JPG', '', 'image/jpeg'],
    ['photo.jpeg', '', 'image/jpeg'],
    ['scan.tiff', '', 'image/tiff'],
    ['raw.nef', '', 'image/nef'],
    ['noext', '', 'image/*'],
    ['trailing.', '', 'image/*'],
    ['a.png', 'image/webp', 'image/webp'],
  ])('a dropped file %s (own type %j) is %s', (name, own, expected) => {
    expect(fileMediaType(name, own)).toBe(expected);
  });

  it.each([
    ['a.png', 'image/gif', 'image/gif'],
    ['a.png', 'application/octet-stream', 'image/png'],
    ['a.tif', '', 'image/tiff'],
    ['a.JPG', 'text/plain', 'image/jpeg'],
    ['a.heic', '', ''],
    ['download', '', ''],
  ])('downloaded bytes %s served as %j are %j', (name, served, expected) => {
    expect(bytesMediaType(name, served)).toBe(expected);
  });

  it('formats the type after the slash in capitals', () => {
    expect(formatText('image/svg+xml')).toBe('SVG+XML');
    expect(formatText('image/png')).toBe('PNG');
  });
});

describe('size texts', () => {
  it.each([
    [undefined, '—'],
    [0, '—'],
    [812, '812 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [5 * 1024 * 1024 + 200 * 1024, '5.2 MB'],
    [3 * 1024 ** 3, '3.0 GB'],
    [5000 * 1024 ** 3, '5000.0 GB'],
  ])('%j bytes read %s', (bytes, text) => {
    expect(sizeText(bytes)).toBe(text);
  });

  it('writes the drop zone hint with the size', () => {
    expect(pictureHint({ width: 640, height: 400, size: 2857 })).toBe('640 × 400 · 2.8 KB');
  });

  it('names the file in the undecodable message', () => {
    expect(undecodableText('notes.png')).toBe(
      'notes.png isn’t an image your browser can display. Try PNG, JPG, WebP, GIF, AVIF or BMP.',
    );
  });
});
