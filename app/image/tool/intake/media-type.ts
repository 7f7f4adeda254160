/** Media types, accepted files and display texts of the picture sides. */

/** The file chooser's and drop zone's filter. */
export const IMAGE_ACCEPT =
  'image/*,image/x-*,.apng,.avif,.gif,.jpg,.jpeg,.jfif,.pjpeg,.pjp,.png,.svg,.webp,.bmp,.ico,.cur,' +
  '.tif,.tiff,.heif,.heic,.psd,.nrw,.xcf,.arw,.cr2,.crw,.dcr,.dng,.erf,.k25,.kdc,.mrw,.nef,.orf,' +
  '.pef,.raf,.raw,.sr2,.srf,.x3f';

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 || dot === name.length - 1 ? '' : name.slice(dot + 1).toLowerCase();
}

/** A dropped file's type: its own, else from the extension ("image/*" without one). */
export function fileMediaType(name: string, own = ''): string {
  if (own) return own;
  const ext = extensionOf(name);
  if (!ext) return 'image/*';
  return ext === 'jpg' || ext === 'jpeg' ? 'image/jpeg' : `image/${ext}`;
}

const BYTES_TYPES: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  bmp: 'image/bmp',
  webp: 'image/webp',
  tiff: 'image/tiff',
  tif: 'image/tiff',
};

/** The type of downloaded bytes: the server's when it is an image type, else from the name. */
export function bytesMediaType(name: string, served = ''): string {
  if (served.startsWith('image/')) return served;
  return BYTES_TYPES[extensionOf(name)] ?? '';
}

const UNITS = ['B', 'KB', 'MB', 'GB'] as const;

/** "812 B", "1.5 KB", "3.2 MB"; "—" without a size. */
export function sizeText(bytes: number | undefined | null): string {
  if (!bytes || !Number.isFinite(bytes) || bytes < 0) return '—';
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  return unit === 0 ? `${Math.round(value)} B` : `${value.toFixed(1)} ${UNITS[unit]}`;
}

/** The drop zone's hint under a loaded picture. */
export const pictureHint = (p: { width: number; height: number; size: number }): string =>
  `${p.width} × ${p.height} · ${sizeText(p.size)}`;

/** "Format" row of the details: the part after "/", in capitals. */
export function formatText(type: string): string {
  const slash = type.indexOf('/');
  return (slash < 0 ? type : type.slice(slash + 1)).toUpperCase() || '—';
}

export const undecodableText = (name: string): string =>
  `${name} isn’t an image your browser can display. Try PNG, JPG, WebP, GIF, AVIF or BMP.`;
export const unreadableText = (name: string): string => `Could not read ${name}.`;
