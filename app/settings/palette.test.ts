// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import {
  applyPalette,
  DEFAULT_DIFF_COLORS,
  hexToRgba,
  parseDiffColors,
  parsePalette,
  parseTheme,
  type DiffColors,
  type PaletteName,
} from './palette';
import { PaletteStore, ThemeStore } from './settings.svelte';

const root = () => document.documentElement;
const directVars = () =>
  ['--del', '--del-bg', '--ins', '--ins-bg'].map((v) => root().style.getPropertyValue(v));

function resetRoot() {
  root().removeAttribute('data-theme');
  root().removeAttribute('data-diff-palette');
  root().removeAttribute('data-desktop');
  root().removeAttribute('style');
}

beforeEach(() => {
  localStorage.clear();
  resetRoot();
});

describe('stored values', () => {
  it.each([
    ['light', 'light'],
    ['dark', 'dark'],
    ['Dark', null],
    ['', null],
    [null, null],
  ])('theme %j reads as %j', (raw, expected) => {
    expect(parseTheme(raw)).toBe(expected);
  });

  it.each([
    ['cb', 'cb'],
    ['custom', 'custom'],
    ['standard', 'standard'],
    ['CB', 'standard'],
    [null, 'standard'],
  ])('palette %j reads as %j', (raw, expected) => {
    expect(parsePalette(raw)).toBe(expected);
  });

  it.each([
    ['{"del":"#AABBCC","ins":"#001122"}', { del: '#AABBCC', ins: '#001122' }],
    ['{"del":"#abc","ins":"#001122"}', DEFAULT_DIFF_COLORS],
    ['{"del":"#GG0000","ins":"#001122"}', DEFAULT_DIFF_COLORS],
    ['{"del":"#aabbcc"}', DEFAULT_DIFF_COLORS],
    ['{"del":"#aabbcc","ins":"#001122ff"}', DEFAULT_DIFF_COLORS],
    ['["#aabbcc","#001122"]', DEFAULT_DIFF_COLORS],
    ['null', DEFAULT_DIFF_COLORS],
    ['not json', DEFAULT_DIFF_COLORS],
    [null, DEFAULT_DIFF_COLORS],
  ])('diffColors %j', (raw, expected) => {
    expect(parseDiffColors(raw)).toEqual(expected);
  });

  it('writes custom backgrounds as rgba', () => {
    expect(hexToRgba('#ff5166', 0.25)).toBe('rgba(255, 81, 102, 0.25)');
    expect(hexToRgba('#1F9D76', 0.28)).toBe('rgba(31, 157, 118, 0.28)');
  });
});

describe('palette application', () => {
  it('sets the four direct variables only for the custom palette', () => {
    applyPalette(root(), 'custom', { del: '#112233', ins: '#445566' });
    expect(root().getAttribute('data-diff-palette')).toBe('custom');
    expect(directVars()).toEqual([
      '#112233',
      'rgba(17, 34, 51, 0.25)',
      '#445566',
      'rgba(68, 85, 102, 0.28)',
    ]);
    applyPalette(root(), 'cb', DEFAULT_DIFF_COLORS);
    expect(root().getAttribute('data-diff-palette')).toBe('cb');
    expect(directVars()).toEqual(['', '', '', '']);
    applyPalette(root(), 'standard', DEFAULT_DIFF_COLORS);
    expect(root().hasAttribute('data-diff-palette')).toBe(false);
  });
});

describe('stores', () => {
  it('toggles the theme, stores it and marks the root', () => {
    localStorage.setItem('theme', 'light');
    const theme = new ThemeStore();
    expect(theme.mode).toBe('light');
    theme.toggle();
    expect(theme.mode).toBe('dark');
    expect(localStorage.getItem('theme')).toBe('dark');
    expect(root().getAttribute('data-theme')).toBe('dark');
  });

  it('follows the system preference when no theme is stored', () => {
    const original = window.matchMedia;
    window.matchMedia = ((query: string) =>
      ({ matches: query.includes('dark'), media: query }) as MediaQueryList) as typeof matchMedia;
    try {
      localStorage.setItem('theme', 'sepia');
      expect(new ThemeStore().mode).toBe('dark');
    } finally {
      window.matchMedia = original;
    }
  });

  it('uses the default pair when Custom is chosen without picking colours', () => {
    const palette = new PaletteStore();
    palette.value = 'custom';
    expect(localStorage.getItem('diffPalette')).toBe('custom');
    expect(directVars()[0]).toBe('#ff5166');
    expect(directVars()[2]).toBe('#1f9d76');
    expect(palette.key).toBe('custom:#ff5166:#1f9d76');
  });

  it('ignores an invalid colour and keeps the previous pair', () => {
    const palette = new PaletteStore();
    palette.value = 'custom';
    palette.colors = { del: '#123456', ins: '#654321' };
    palette.colors = { del: '#GG0000', ins: '#654321' };
    expect(palette.colors).toEqual({ del: '#123456', ins: '#654321' });
    expect(JSON.parse(localStorage.getItem('diffColors')!)).toEqual({
      del: '#123456',
      ins: '#654321',
    });
    expect(directVars()[0]).toBe('#123456');
  });

  it('switching back to Standard clears the palette but keeps the custom colours stored', () => {
    const palette = new PaletteStore();
    palette.value = 'custom';
    palette.colors = { del: '#123456', ins: '#654321' };
    palette.value = 'standard';
    expect(localStorage.getItem('diffPalette')).toBeNull();
    expect(localStorage.getItem('diffColors')).not.toBeNull();
    expect(directVars()).toEqual(['', '', '', '']);
    expect(root().hasAttribute('data-diff-palette')).toBe(false);
    expect(palette.key).toBe('standard');
    palette.value = 'custom';
    expect(directVars()[0]).toBe('#123456');
  });

  it('keeps working when the store refuses every call', () => {
    const original = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    try {
      const theme = new ThemeStore();
      theme.toggle();
      const palette = new PaletteStore();
      palette.value = 'cb';
      expect(palette.value).toBe('cb');
      expect(root().getAttribute('data-diff-palette')).toBe('cb');
    } finally {
      Object.defineProperty(globalThis, 'localStorage', original!);
    }
  });
});

describe('boot script', () => {
  const source = readFileSync(join(process.cwd(), 'app/shell/boot.js'), 'utf8');
  const runBoot = () => new Function(source)();

  function rootState() {
    return {
      theme: root().getAttribute('data-theme'),
      palette: root().getAttribute('data-diff-palette'),
      vars: directVars(),
    };
  }

  // The boot script must leave the root exactly as the stores would.
  it.each<[Record<string, string>]>([
    [{}],
    [{ theme: 'dark' }],
    [{ theme: 'purple', diffPalette: 'cb' }],
    [{ diffPalette: 'custom' }],
    [{ diffPalette: 'custom', diffColors: '{"del":"#0000FF","ins":"#00ff00"}' }],
    [{ diffPalette: 'custom', diffColors: '{"del":"#0000FF","ins":"green"}' }],
    [{ diffPalette: 'custom', diffColors: '{broken' }],
    [{ diffPalette: 'nope', diffColors: '{"del":"#0000FF","ins":"#00ff00"}' }],
  ])('matches the stores for %j', (stored) => {
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
    runBoot();
    const booted = rootState();

    resetRoot();
    const theme = parseTheme(localStorage.getItem('theme'));
    if (theme) root().setAttribute('data-theme', theme);
    const palette = new PaletteStore();
    palette.apply();
    expect(booted).toEqual(rootState());
  });

  it('marks desktop mode and survives an unusable store', () => {
    const original = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    (window as unknown as Record<string, unknown>).__JUXTRA_HOST__ = { desktop: true };
    try {
      expect(runBoot).not.toThrow();
      expect(root().hasAttribute('data-desktop')).toBe(true);
    } finally {
      delete (window as unknown as Record<string, unknown>).__JUXTRA_HOST__;
      Object.defineProperty(globalThis, 'localStorage', original!);
    }
  });
});

export type { DiffColors, PaletteName };
