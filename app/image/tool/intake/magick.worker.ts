// ImageMagick's WebAssembly build in a worker of its own: bytes of any format it reads in,
// PNG bytes out, so that a large conversion never holds up the page.
import wasmUrl from '@imagemagick/magick-wasm/magick.wasm?url';

type Magick = typeof import('@imagemagick/magick-wasm');
let loading: Promise<Magick> | undefined;

function loadMagick(): Promise<Magick> {
  loading ??= (async () => {
    const magick = await import('@imagemagick/magick-wasm');
    await magick.initializeImageMagick(new URL(wasmUrl, self.location.href));
    return magick;
  })().catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}

self.onmessage = async (event: MessageEvent<{ id: number; bytes: Uint8Array }>) => {
  const { id, bytes } = event.data;
  try {
    const { ImageMagick, MagickFormat } = await loadMagick();
    const png = ImageMagick.read(bytes, (image) =>
      image.write(MagickFormat.Png, (data) => new Uint8Array(data)),
    );
    self.postMessage({ id, png }, { transfer: [png.buffer] });
  } catch (error) {
    self.postMessage({ id, error: error instanceof Error ? error.message : String(error) });
  }
};
