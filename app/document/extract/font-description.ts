/** Family, bold and italic of a font from its name and the renderer's flags. */

export interface FontDescription {
  family: string;
  bold: boolean;
  italic: boolean;
}

const COMPUTER_MODERN = /^CM(BXTI|BXSL|BX|TI|SL)\d/;
const TRAILING_STYLE =
  /[-,\s]*(bold|italic|oblique|regular|semibold|demibold|demi|black|heavy|psmt|mt|ps)$/i;

export function describeFont(
  rawName: string,
  flags: { bold?: boolean; italic?: boolean } = {},
): FontDescription {
  const name = rawName.replace(/^[A-Z]{6}\+/, '');
  const cm = COMPUTER_MODERN.exec(name);
  const lower = name.toLowerCase();
  const bold =
    Boolean(flags.bold) ||
    /bold|black|heavy|semibold|demi/.test(lower) ||
    Boolean(cm && cm[1].startsWith('BX'));
  const italic =
    Boolean(flags.italic) || /italic|oblique/.test(lower) || Boolean(cm && /TI|SL/.test(cm[1]));
  let base = name;
  for (;;) {
    const next = base.replace(TRAILING_STYLE, '');
    if (next === base) break;
    base = next;
  }
  if (!base) base = name;
  const family = base
    .replace(/[-_,]+/g, ' ')
    .replace(/(\p{Ll})(\p{Lu})/gu, '$1 $2')
    .replace(/\s+/g, ' ')
    .trim();
  return { family, bold, italic };
}
