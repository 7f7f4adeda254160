/** Office files to PDF: on this computer through the host, else through the conversion service. */

export interface ConvertDeps {
  desktop?: () => boolean;
  convertLocally?: (file: File) => Promise<Uint8Array>;
  askConsent?: (fileName: string) => Promise<boolean>;
  fetch?: typeof fetch;
  /** Address of the API server's conversion endpoint. */
  serviceUrl?: () => string;
}

export async function convertToPdf(_file: File, _deps: ConvertDeps = {}): Promise<File> {
  throw new Error('not yet');
}
