/** Office files to PDF: on this computer through the host, else through the conversion service. */
import { consent, convertLocally, isDesktop, NoLocalConverterError } from '$lib/bridge';
import { config } from '$lib/shell/config';
import { pdfNameFor } from './file-kinds';
import {
  emptyPdfText,
  hostConversionText,
  notConvertedText,
  tooLargeText,
  unreachableText,
} from './messages';
import { LoadCancelled, LoadError } from './types';

export const CONVERT_LIMIT_BYTES = 26214400;

export interface ConvertDeps {
  desktop?: () => boolean;
  convertLocally?: (file: File) => Promise<Uint8Array>;
  askConsent?: (fileName: string) => Promise<boolean>;
  fetch?: typeof fetch;
  /** Address of the API server's conversion endpoint. */
  serviceUrl?: () => string;
}

const pdfFile = (bytes: Uint8Array, input: File): File =>
  new File([bytes as BlobPart], pdfNameFor(input.name), { type: 'application/pdf' });

async function serviceMessage(reply: Response): Promise<string | undefined> {
  try {
    const body: unknown = await reply.json();
    const message = (body as { message?: unknown } | null)?.message;
    return typeof message === 'string' && message.trim() ? message : undefined;
  } catch {
    return undefined;
  }
}

async function convertOnline(file: File, deps: ConvertDeps): Promise<File> {
  if (file.size > CONVERT_LIMIT_BYTES) throw new LoadError(tooLargeText(file.name, file.size));
  const form = new FormData();
  form.append('document', file, file.name);
  const url = (deps.serviceUrl ?? (() => `${config.PUBLIC_API_URL}/convert`))();
  let reply: Response;
  try {
    reply = await (deps.fetch ?? globalThis.fetch)(url, { method: 'POST', body: form });
  } catch (error) {
    throw new LoadError(unreachableText(file.name), { cause: error });
  }
  if (!reply.ok) {
    throw new LoadError((await serviceMessage(reply)) ?? notConvertedText(file.name));
  }
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await reply.arrayBuffer());
  } catch (error) {
    throw new LoadError(unreachableText(file.name), { cause: error });
  }
  if (!bytes.length) throw new LoadError(emptyPdfText(file.name));
  return pdfFile(bytes, file);
}

/**
 * The PDF made from an office file. Fails with LoadError (the notice text) or LoadCancelled when
 * the user declines sending the file to the conversion service.
 */
export async function convertToPdf(file: File, deps: ConvertDeps = {}): Promise<File> {
  if ((deps.desktop ?? isDesktop)()) {
    try {
      const bytes = await (deps.convertLocally ?? convertLocally)(file);
      if (!bytes.length) throw new LoadError(emptyPdfText(file.name));
      return pdfFile(bytes, file);
    } catch (error) {
      if (error instanceof LoadError) throw error;
      if (!(error instanceof NoLocalConverterError)) {
        const detail = error instanceof Error ? error.message : String(error);
        throw new LoadError(hostConversionText(file.name, detail), { cause: error });
      }
    }
    const ask = deps.askConsent ?? ((name: string) => consent.ask(name));
    if (!(await ask(file.name))) throw new LoadCancelled();
  }
  return convertOnline(file, deps);
}
