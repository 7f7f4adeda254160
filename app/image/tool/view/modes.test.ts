import { describe, expect, it } from 'vitest';
import { fitRect, sliderSplit } from './export-canvas';
import { exportName, VIEW_TABS } from './modes';

describe('PNG exports', () => {
  it('names each view’s export and has none for Details', () => {
    expect(Object.fromEntries(VIEW_TABS.map((t) => [t.label, exportName(t.value)]))).toEqual({
      Highlight: 'image-diff.png',
      Slider: 'image-slider.png',
      Fade: 'image-fade.png',
      Flicker: 'image-flicker.png',
      Blend: 'image-blend.png',
      Details: null,
    });
  });

  it('splits the slider export at the rounded divider position', () => {
    expect(sliderSplit(50, 641)).toBe(321);
    expect(sliderSplit(0, 640)).toBe(0);
    expect(sliderSplit(100, 640)).toBe(640);
  });

  it('fits a smaller picture centred into the export canvas', () => {
    expect(fitRect(100, 50, 200, 200)).toEqual({ x: 0, y: 50, width: 200, height: 100 });
  });
});
