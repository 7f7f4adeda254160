/** Reads a picture file's metadata (EXIF, IPTC, XMP, ICC and the like) with exifr. */
import type { Tags } from './details';

/** The file's tags, or null when they cannot be read. */
export async function readTags(blob: Blob | undefined): Promise<Tags | null> {
  if (!blob) return null;
  try {
    const { parse } = await import('exifr');
    const tags = (await parse(blob, {
      tiff: true,
      ifd1: true,
      exif: true,
      gps: true,
      interop: true,
      xmp: true,
      iptc: true,
      icc: true,
      jfif: true,
      ihdr: true,
      mergeOutput: true,
      translateKeys: true,
      translateValues: true,
      reviveValues: true,
    })) as Tags | undefined;
    return tags ?? null;
  } catch {
    return null;
  }
}
