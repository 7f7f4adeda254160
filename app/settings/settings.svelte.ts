/** Theme and diff palette stores: the in-memory copy of the user's colour settings. */
import { KEY_DIFF_COLORS, KEY_DIFF_PALETTE, KEY_THEME } from './keys';
import {
  applyPalette,
  applyTheme,
  isHexColor,
  paletteKey,
  parseDiffColors,
  parsePalette,
  parseTheme,
  systemPrefersDark,
  type DiffColors,
  type PaletteName,
  type ThemeMode,
} from './palette';
import { readKey, removeKey, writeKey } from './storage';

function rootElement(): HTMLElement | null {
  return typeof document === 'undefined' ? null : document.documentElement;
}

export class ThemeStore {
  #mode = $state<ThemeMode>('light');

  constructor() {
    this.#mode = parseTheme(readKey(KEY_THEME)) ?? (systemPrefersDark() ? 'dark' : 'light');
  }

  get mode(): ThemeMode {
    return this.#mode;
  }

  set mode(mode: ThemeMode) {
    const next = parseTheme(mode);
    if (!next) return;
    this.#mode = next;
    writeKey(KEY_THEME, next);
    const root = rootElement();
    if (root) applyTheme(root, next);
  }

  toggle(): void {
    this.mode = this.#mode === 'dark' ? 'light' : 'dark';
  }
}

export class PaletteStore {
  #value = $state<PaletteName>('standard');
  #colors = $state<DiffColors>(parseDiffColors(null));

  constructor() {
    this.#value = parsePalette(readKey(KEY_DIFF_PALETTE));
    this.#colors = parseDiffColors(readKey(KEY_DIFF_COLORS));
  }

  get value(): PaletteName {
    return this.#value;
  }

  set value(value: PaletteName) {
    const next = parsePalette(value);
    this.#value = next;
    if (next === 'standard') removeKey(KEY_DIFF_PALETTE);
    else writeKey(KEY_DIFF_PALETTE, next);
    this.apply();
  }

  get colors(): DiffColors {
    return { ...this.#colors };
  }

  set colors(colors: DiffColors) {
    if (!colors || !isHexColor(colors.del) || !isHexColor(colors.ins)) return;
    this.#colors = { del: colors.del, ins: colors.ins };
    writeKey(KEY_DIFF_COLORS, JSON.stringify(this.#colors));
    this.apply();
  }

  /** Changes whenever the drawn diff colours change; views caching drawings compare it. */
  get key(): string {
    return paletteKey(this.#value, this.#colors);
  }

  apply(): void {
    const root = rootElement();
    if (root) applyPalette(root, this.#value, this.#colors);
  }
}

export const theme = new ThemeStore();
export const palette = new PaletteStore();
