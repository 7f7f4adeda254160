/** The alignment transform: one shared set of values, applied to one side at a time. */

export type AlignTarget = 'original' | 'modified';

export interface AlignTransform {
  rotate: number;
  scale: number;
  translateX: number;
  translateY: number;
}

export const IDENTITY: Readonly<AlignTransform> = Object.freeze({
  rotate: 0,
  scale: 1,
  translateX: 0,
  translateY: 0,
});

export const LIMITS = {
  rotate: { min: -180, max: 180, step: 1 },
  scale: { min: 0.5, max: 2, step: 0.01 },
  translateX: { min: -500, max: 500, step: 1 },
  translateY: { min: -500, max: 500, step: 1 },
} as const satisfies Record<keyof AlignTransform, { min: number; max: number; step: number }>;

export const isIdentity = (t: AlignTransform): boolean =>
  t.rotate === 0 && t.scale === 1 && t.translateX === 0 && t.translateY === 0;

/** A typed value limited to its range; the previous value when it is not a number. */
export function limitValue(field: keyof AlignTransform, raw: unknown, previous: number): number {
  const value = typeof raw === 'number' ? raw : Number.parseFloat(String(raw));
  if (!Number.isFinite(value)) return previous;
  const { min, max } = LIMITS[field];
  return Math.min(max, Math.max(min, value));
}

/** The canvas steps: origin, clockwise rotation in radians, scale; the canvas keeps w × h. */
export function transformSteps(width: number, height: number, t: AlignTransform) {
  return {
    width,
    height,
    originX: width / 2 + t.translateX,
    originY: height / 2 + t.translateY,
    radians: (t.rotate * Math.PI) / 180,
    scale: t.scale,
  };
}

/** The 2-D matrix [a, b, c, d, e, f] that maps picture pixels onto the canvas. */
export function transformMatrix(width: number, height: number, t: AlignTransform): number[] {
  const s = transformSteps(width, height, t);
  const cos = Math.cos(s.radians) * s.scale;
  const sin = Math.sin(s.radians) * s.scale;
  // translate(origin) · rotate · scale · translate(−w/2, −h/2)
  const e = s.originX - cos * (width / 2) + sin * (height / 2);
  const f = s.originY - sin * (width / 2) - cos * (height / 2);
  return [cos, sin, -sin, cos, e, f];
}

/** Where a picture pixel lands on the canvas. */
export function mapPoint(m: readonly number[], x: number, y: number): [number, number] {
  return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
}

type Drawable = CanvasImageSource & { width: number; height: number };
interface Ctx2D {
  setTransform(a: number, b: number, c: number, d: number, e: number, f: number): void;
  drawImage(image: CanvasImageSource, dx: number, dy: number): void;
}

/** Draws the picture with the transform on a context of the picture's own size. */
export function drawTransformed(
  ctx: Ctx2D,
  picture: Drawable,
  width: number,
  height: number,
  t: AlignTransform,
): void {
  const [a, b, c, d, e, f] = transformMatrix(width, height, t);
  ctx.setTransform(a, b, c, d, e, f);
  ctx.drawImage(picture, 0, 0);
}
