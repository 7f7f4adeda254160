/** Parsing and application of the theme and diff palette settings. */

export type ThemeMode = 'light' | 'dark';
export type PaletteName = 'standard' | 'cb' | 'custom';

export interface DiffColors {
  del: string;
  ins: string;
}

export const DEFAULT_DIFF_COLORS: Readonly<DiffColors> = Object.freeze({
  del: '#ff5166',
  ins: '#1f9d76',
});

/** Background alpha of the custom palette's removed and added colours. */
export const DEL_BG_ALPHA = 0.25;
export const INS_BG_ALPHA = 0.28;

/** The four colour variables a custom palette sets directly on the root element. */
export const CUSTOM_VARIABLES = ['--del', '--del-bg', '--ins', '--ins-bg'] as const;

const HEX_COLOR = /^#[0-9a-f]{6}$/i;

export function isHexColor(value: unknown): value is string {
  return typeof value === 'string' && HEX_COLOR.test(value);
}

export function parseTheme(raw: string | null | undefined): ThemeMode | null {
  return raw === 'light' || raw === 'dark' ? raw : null;
}

export function parsePalette(raw: string | null | undefined): PaletteName {
  return raw === 'cb' || raw === 'custom' ? raw : 'standard';
}

export function parseDiffColors(raw: string | null | undefined): DiffColors {
  if (raw == null) return { ...DEFAULT_DIFF_COLORS };
  try {
    const value: unknown = JSON.parse(raw);
    if (value && typeof value === 'object') {
      const { del, ins } = value as Record<string, unknown>;
      if (isHexColor(del) && isHexColor(ins)) return { del, ins };
    }
  } catch {
    // not JSON: fall back to the default pair
  }
  return { ...DEFAULT_DIFF_COLORS };
}

export function hexToRgba(hex: string, alpha: number): string {
  const n = parseInt(hex.slice(1), 16);
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

export function paletteKey(palette: PaletteName, colors: DiffColors): string {
  return palette === 'custom' ? `custom:${colors.del}:${colors.ins}` : palette;
}

export function systemPrefersDark(win: Window | undefined = globalThis.window): boolean {
  try {
    return win?.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false;
  } catch {
    return false;
  }
}

/** Sets `data-theme` for an explicit mode; `null` leaves the choice to the system preference. */
export function applyTheme(root: HTMLElement, mode: ThemeMode | null): void {
  if (mode) root.setAttribute('data-theme', mode);
  else root.removeAttribute('data-theme');
}

export function applyPalette(root: HTMLElement, palette: PaletteName, colors: DiffColors): void {
  if (palette === 'standard') root.removeAttribute('data-diff-palette');
  else root.setAttribute('data-diff-palette', palette);
  if (palette === 'custom') {
    root.style.setProperty('--del', colors.del);
    root.style.setProperty('--del-bg', hexToRgba(colors.del, DEL_BG_ALPHA));
    root.style.setProperty('--ins', colors.ins);
    root.style.setProperty('--ins-bg', hexToRgba(colors.ins, INS_BG_ALPHA));
  } else {
    for (const name of CUSTOM_VARIABLES) root.style.removeProperty(name);
  }
}
