/** Desktop detection and the command wrapper over the host's injected interface object. */

export type CommandPayload = Record<string, unknown> | ArrayBuffer | ArrayBufferView | Blob;

export interface JuxtraHost {
  readonly desktop: boolean;
  readonly platform: string;
  readonly version: string;
  invoke(
    command: string,
    payload?: CommandPayload,
    headers?: Record<string, string>,
  ): Promise<unknown>;
}

declare global {
  interface Window {
    __JUXTRA_HOST__?: JuxtraHost;
  }
}

export function hostObject(): JuxtraHost | undefined {
  return (globalThis as { __JUXTRA_HOST__?: JuxtraHost }).__JUXTRA_HOST__;
}

/** True inside the desktop host, which injects its interface object before any page script. */
export function isDesktop(): boolean {
  return hostObject() != null;
}

export class NotInDesktopError extends Error {
  constructor(command: string) {
    super(`The command ${command} needs the desktop application.`);
    this.name = 'NotInDesktopError';
  }
}

export interface InvokeOptions {
  headers?: Record<string, string>;
}

/** Calls a host command; rejects with an Error whose message is the host's error text. */
export async function invoke<T = unknown>(
  command: string,
  payload: CommandPayload = {},
  options: InvokeOptions = {},
): Promise<T> {
  const host = hostObject();
  if (!host) throw new NotInDesktopError(command);
  try {
    return (await host.invoke(command, payload, options.headers)) as T;
  } catch (error) {
    throw error instanceof Error ? error : new Error(String(error));
  }
}

/** Request headers for a command that takes raw bytes named by a file name. */
export function fileNameHeaders(name: string): Record<string, string> {
  return { 'x-file-name': encodeURIComponent(name) };
}

/** Error text of a failed command, for display. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
