/** Office-to-PDF conversion with a locally installed office suite, through the host. */
import { errorText, fileNameHeaders, invoke } from './host';

/** The host found no installed program that can convert the document. */
export class NoLocalConverterError extends Error {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = 'NoLocalConverterError';
  }
}

export interface DocumentFile {
  name: string;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export async function convertLocally(file: DocumentFile): Promise<Uint8Array> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let result: unknown;
  try {
    result = await invoke('convert_to_pdf', bytes, { headers: fileNameHeaders(file.name) });
  } catch (error) {
    const text = errorText(error);
    if (text.startsWith('no-converter')) throw new NoLocalConverterError(text, { cause: error });
    throw new Error(text, { cause: error });
  }
  if (result instanceof Uint8Array) return result;
  if (result instanceof ArrayBuffer) return new Uint8Array(result);
  if (ArrayBuffer.isView(result)) {
    return new Uint8Array(result.buffer, result.byteOffset, result.byteLength);
  }
  throw new Error('The converter returned no PDF.');
}
