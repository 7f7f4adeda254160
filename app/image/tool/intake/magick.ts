/** ImageMagick's WebAssembly build, loaded from our own origin when the first file needs it. */
import wasmUrl from '@imagemagick/magick-wasm/magick.wasm?url';

type Magick = typeof import('@imagemagick/magick-wasm');

let loading: Promise<Magick> | undefined;

function loadMagick(): Promise<Magick> {
  loading ??= (async () => {
    const magick = await import('@imagemagick/magick-wasm');
    await magick.initializeImageMagick(new URL(wasmUrl, location.href));
    return magick;
  })().catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}

/** Converts any file ImageMagick reads (format detected from the bytes) to PNG bytes. */
export async function convertToPng(bytes: Uint8Array): Promise<Uint8Array> {
  const { ImageMagick, MagickFormat } = await loadMagick();
  return ImageMagick.read(bytes, (image) =>
    image.write(MagickFormat.Png, (png) => new Uint8Array(png)),
  );
}
