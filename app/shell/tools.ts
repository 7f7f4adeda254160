/** The five tools in application-bar order; the position is the Ctrl+n shortcut. */

export interface Tool {
  n: number;
  path: string;
  label: string;
}

export const TOOLS: readonly Tool[] = [
  { n: 1, path: '/', label: 'Text' },
  { n: 2, path: '/csv/', label: 'CSV' },
  { n: 3, path: '/excel/', label: 'Excel' },
  { n: 4, path: '/pdf/', label: 'PDF' },
  { n: 5, path: '/image/', label: 'Image' },
];

export const PRODUCT_NAME = 'Juxtra';

/** The tool shown at a de-localised path, if any. */
export function toolAt(path: string): Tool | undefined {
  return TOOLS.find((t) => t.path === path);
}

export function tooltipOf(tool: Tool): string {
  return `${tool.label} (Ctrl+${tool.n})`;
}
