/** The picture box: a picture fitted into the frame, centred, keeping its aspect ratio. */
export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function pictureBox(pw: number, ph: number, fw: number, fh: number): Rect {
  if (pw <= 0 || ph <= 0 || fw <= 0 || fh <= 0) return { x: 0, y: 0, width: 0, height: 0 };
  const scale = Math.min(fw / pw, fh / ph);
  const width = pw * scale;
  const height = ph * scale;
  return { x: (fw - width) / 2, y: (fh - height) / 2, width, height };
}
