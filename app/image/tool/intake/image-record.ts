/** The image record of a side, and decoding a file into one. */
import { convertToPng } from './magick';
import { undecodableText } from './media-type';

export interface ImageRecord {
  /** Local address of the decoded picture. */
  url: string;
  name: string;
  /** File size in bytes; 0 for adjusted copies and pictures made from stored text. */
  size: number;
  type: string;
  width: number;
  height: number;
  /** The file's bytes as loaded; absent for adjusted copies. */
  blob?: Blob;
  /** Bytes the platform decoder opens (the file itself, or its PNG conversion). */
  pixels: Blob;
}

/** Thrown when neither decoder opens a file. */
export class UndecodableError extends Error {}

export interface Decoded {
  url: string;
  width: number;
  height: number;
}

/** Lets the platform's image decoder open the bytes; rejects when it cannot. */
export async function decodeBlob(blob: Blob): Promise<Decoded> {
  const url = URL.createObjectURL(blob);
  try {
    const img = new Image();
    img.src = url;
    await img.decode();
    if (!img.naturalWidth || !img.naturalHeight) throw new Error('empty picture');
    return { url, width: img.naturalWidth, height: img.naturalHeight };
  } catch (error) {
    URL.revokeObjectURL(url);
    throw error;
  }
}

export interface DecodeDeps {
  decode?: (blob: Blob) => Promise<Decoded>;
  convert?: (bytes: Uint8Array) => Promise<Uint8Array>;
}

/** Decodes a file: the platform decoder first, ImageMagick's PNG conversion second. */
export async function loadImageFile(
  file: Blob,
  name: string,
  type: string,
  size: number,
  deps: DecodeDeps = {},
): Promise<ImageRecord> {
  const decode = deps.decode ?? decodeBlob;
  const convert = deps.convert ?? convertToPng;
  try {
    const d = await decode(file);
    return { ...d, name, size, type, blob: file, pixels: file };
  } catch {
    // Not a format the platform opens: try ImageMagick.
  }
  try {
    const png = new Blob([(await convert(new Uint8Array(await file.arrayBuffer()))) as BlobPart], {
      type: 'image/png',
    });
    const d = await decode(png);
    return { ...d, name, size, type, blob: file, pixels: png };
  } catch {
    throw new UndecodableError(undecodableText(name));
  }
}

/** A canvas-made picture (an adjusted copy) as a record. */
export async function recordFromPng(png: Blob, name: string): Promise<ImageRecord> {
  const d = await decodeBlob(png);
  return { ...d, name, size: 0, type: 'image/png', pixels: png };
}

export function release(record: ImageRecord | null | undefined): void {
  if (record) URL.revokeObjectURL(record.url);
}

/** Bitmap of a record for the pixel worker. */
export async function bitmapOf(record: ImageRecord): Promise<ImageBitmap> {
  try {
    return await createImageBitmap(record.pixels);
  } catch {
    // SVG and the like: let an image element rasterise it.
    const img = new Image();
    img.src = record.url;
    await img.decode();
    return createImageBitmap(img);
  }
}
