/** The renderer's drawing instruction codes this module reads (stable across its releases). */
export const OPS = {
  save: 10,
  restore: 11,
  transform: 12,
  showText: 44,
  setFillColorN: 55,
  setFillRGBColor: 59,
  paintFormXObjectBegin: 74,
  paintFormXObjectEnd: 75,
  beginGroup: 76,
  endGroup: 77,
  paintImageXObject: 85,
  paintInlineImageXObject: 86,
  paintInlineImageXObjectGroup: 87,
  paintImageXObjectRepeat: 88,
  setFillTransparent: 93,
} as const;
