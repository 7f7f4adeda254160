import { describe, expect, it } from 'vitest';
import { editorColor, parseColor, themeColors } from './theme-colors';

describe('editor colours', () => {
  it.each([
    ['#abc', [170, 187, 204]],
    ['#abcd', [170, 187, 204]],
    ['#1F9D76', [31, 157, 118]],
    ['#1f9d7647', [31, 157, 118]],
    ['rgb(1, 2, 3)', [1, 2, 3]],
    ['rgba(1 2 3 / 0.5)', [1, 2, 3]],
    ['10, 20, 30', [10, 20, 30]],
    ['red', null],
    ['#12', null],
    ['', null],
  ])('reads %j', (value, rgb) => {
    expect(parseColor(value)).toEqual(rgb);
  });

  it.each([
    ['#ff5166', '#000000', 1, '#ff5166'],
    ['#ff516640', '#000000', 0.16, '#ff516629'],
    ['rgb(300, -5, 12.6)', '#000000', 1, '#ff000d'],
    ['', '#1f9d76', 0.18, '#1f9d762e'],
    ['bogus', '#ffffff', 0.45, '#ffffff73'],
  ])('writes %j at opacity %s', (value, fallback, opacity, out) => {
    expect(editorColor(value, fallback, opacity)).toBe(out);
  });

  it('falls back per mode when variables are missing', () => {
    const light = themeColors(() => '', 'light');
    const dark = themeColors(() => '', 'dark');
    expect(light['editor.background']).toBe('#ffffff');
    expect(dark['editor.background']).toBe('#161c2c');
    expect(dark['diffEditor.removedLineBackground']).toBe('#ff516629');
    expect(light['scrollbarSlider.activeBackground']).toBe('#5b6472d9');
  });

  it('follows the live variables', () => {
    const colors = themeColors((name) => (name === '--ins' ? '#0072b2' : ''), 'light');
    expect(colors['diffEditor.insertedTextBackground']).toBe('#0072b247');
    expect(colors['diffEditorOverview.insertedForeground']).toBe('#0072b2');
  });
});
