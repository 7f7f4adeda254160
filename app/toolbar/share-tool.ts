/** Which tool a shared comparison belongs to, and whether a tool may open it. */

export type ToolName = 'text' | 'csv' | 'excel' | 'pdf' | 'image';

export const TOOL_LABELS: Record<ToolName, string> = {
  text: 'Text',
  csv: 'CSV',
  excel: 'Excel',
  pdf: 'PDF',
  image: 'Image',
};

const BY_LANGUAGE: Record<string, ToolName> = {
  csv: 'csv',
  xlsx: 'excel',
  pdf: 'pdf',
  img: 'image',
};

/** The tool of a stored `language`; null when there is none. */
export function toolOfLanguage(language: unknown): ToolName | null {
  if (typeof language !== 'string' || language === '') return null;
  return Object.hasOwn(BY_LANGUAGE, language) ? BY_LANGUAGE[language] : 'text';
}

export const wrongToolText = (tool: ToolName): string =>
  `That link is a ${TOOL_LABELS[tool]} comparison — open it on the ${TOOL_LABELS[tool]} tool.`;

/** The refusal text when `opening` may not show a comparison of `language`, else null. */
export function refusalFor(language: unknown, opening: ToolName): string | null {
  const shared = toolOfLanguage(language);
  if (shared === null || shared === opening) return null;
  return wrongToolText(shared);
}
