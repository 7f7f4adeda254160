/** The comparison options of the document tool and their texts. */
export type DocOptions = {
  headersFooters: boolean;
  footnotes: boolean;
  moved: boolean;
  lists: boolean;
  formatting: boolean;
  images: boolean;
};

export const DEFAULT_OPTIONS: Readonly<DocOptions> = Object.freeze({
  headersFooters: false,
  footnotes: false,
  moved: false,
  lists: false,
  formatting: false,
  images: false,
});

export type OptionText = { key: keyof DocOptions; label: string; hint: string };

export const IGNORE_OPTIONS: readonly OptionText[] = [
  {
    key: 'headersFooters',
    label: 'Ignore headers and footers',
    hint: 'Lines repeated at the top or bottom of the pages, and page numbers, are left out of the comparison.',
  },
  {
    key: 'footnotes',
    label: 'Ignore footnotes',
    hint: 'Notes at the foot of a page that the text above points to with a superscript number or symbol are left out of the comparison.',
  },
];

export const ALSO_COMPARE_HEADING = 'Also compare';

export const ALSO_COMPARE: readonly OptionText[] = [
  {
    key: 'moved',
    label: 'Moved text',
    hint: 'A passage cut from one place and pasted in another is shown as moved, not as removed and added.',
  },
  {
    key: 'lists',
    label: 'List numbering',
    hint: 'When items are added to or removed from a list, the numbers after them change too. Those are shown as one change.',
  },
  {
    key: 'formatting',
    label: 'Formatting',
    hint: 'Words that stayed the same but changed font, size, bold, italic or colour are shown as formatting changes.',
  },
  {
    key: 'images',
    label: 'Images',
    hint: 'Pictures that were added, removed, replaced, moved or resized are shown as changes.',
  },
];

export const OCR_UNAVAILABLE = 'Not available for a scanned document read with OCR.';

/** Options that a side read with OCR cannot compare. */
export const NEEDS_NATIVE_TEXT: ReadonlySet<keyof DocOptions> = new Set(['formatting', 'images']);

export const optionsChanged = (o: DocOptions): boolean => Object.values(o).some(Boolean);
