/** The editor's colours, read from the application's colour variables. */

export type Mode = 'light' | 'dark';

interface Role {
  variable: string;
  light: string;
  dark: string;
}

const PANEL: Role = { variable: '--panel', light: '#ffffff', dark: '#161c2c' };
const INK: Role = { variable: '--ink', light: '#141b2d', dark: '#e8eaf0' };
const PANEL_2: Role = { variable: '--panel-2', light: '#f9f9fb', dark: '#1b2233' };
const INK_3: Role = { variable: '--ink-3', light: '#5b6472', dark: '#8891a3' };
const BORDER: Role = { variable: '--border', light: '#d3d7de', dark: '#2b3348' };
const ACCENT: Role = { variable: '--accent', light: '#1a4fb4', dark: '#5e8bf0' };
const INS: Role = { variable: '--ins', light: '#1f9d76', dark: '#1f9d76' };
const DEL: Role = { variable: '--del', light: '#ff5166', dark: '#ff5166' };

/** Which editor colour takes which role, at which opacity. */
const TABLE: [string, Role, number][] = [
  ['editor.background', PANEL, 1],
  ['editorGutter.background', PANEL, 1],
  ['editorWidget.background', PANEL, 1],
  ['editor.foreground', INK, 1],
  ['editorLineNumber.activeForeground', INK, 1],
  ['editor.lineHighlightBackground', PANEL_2, 1],
  ['editorLineNumber.foreground', INK_3, 1],
  ['editorIndentGuide.background1', BORDER, 1],
  ['editorWidget.border', BORDER, 1],
  ['editorOverviewRuler.border', BORDER, 1],
  ['diffEditor.border', BORDER, 1],
  ['editorCursor.foreground', ACCENT, 1],
  ['scrollbarSlider.background', INK_3, 0.45],
  ['scrollbarSlider.hoverBackground', INK_3, 0.65],
  ['scrollbarSlider.activeBackground', INK_3, 0.85],
  ['diffEditor.insertedLineBackground', INS, 0.18],
  ['diffEditorGutter.insertedLineBackground', INS, 0.18],
  ['diffEditor.removedLineBackground', DEL, 0.16],
  ['diffEditorGutter.removedLineBackground', DEL, 0.16],
  ['diffEditor.insertedTextBackground', INS, 0.28],
  ['diffEditor.removedTextBackground', DEL, 0.28],
  ['diffEditorOverview.insertedForeground', INS, 1],
  ['diffEditorOverview.removedForeground', DEL, 1],
];

/** Red, green and blue of a hex or rgb()/rgba() colour; null when it is neither. */
export function parseColor(value: string): [number, number, number] | null {
  const v = value.trim();
  const hex = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(v);
  if (hex) {
    const h = hex[1];
    const digits = h.length <= 4 ? [...h].map((c) => c + c) : h.match(/../g)!;
    return [0, 1, 2].map((i) => parseInt(digits[i], 16)) as [number, number, number];
  }
  const numbers = v.match(/-?\d*\.?\d+(?:e[-+]?\d+)?/gi);
  if (
    numbers &&
    (numbers.length === 3 || numbers.length === 4) &&
    /^(rgba?\()?[\d\s.,\-+e/]+\)?$/i.test(v)
  ) {
    return numbers.slice(0, 3).map(Number) as [number, number, number];
  }
  return null;
}

const channel = (n: number) =>
  Math.min(255, Math.max(0, Math.round(n)))
    .toString(16)
    .padStart(2, '0');

/** "#rrggbb", with two more digits for the opacity when it is below 1. */
export function editorColor(value: string, fallback: string, opacity: number): string {
  const rgb = parseColor(value) ?? parseColor(fallback)!;
  const base = '#' + rgb.map(channel).join('');
  return opacity < 1 ? base + channel(opacity * 255) : base;
}

export function themeColors(
  readVariable: (name: string) => string,
  mode: Mode,
): Record<string, string> {
  const colors: Record<string, string> = {};
  for (const [key, role, opacity] of TABLE) {
    colors[key] = editorColor(readVariable(role.variable), role[mode], opacity);
  }
  return colors;
}

export const themeName = (mode: Mode): string => (mode === 'dark' ? 'juxtra-dark' : 'juxtra-light');
