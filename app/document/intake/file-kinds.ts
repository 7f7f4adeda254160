/** Which files the document tool opens directly and which it converts first. */

const OFFICE_EXTENSIONS = ['.doc', '.docx', '.odt', '.ppt', '.pptx', '.odp', '.rtf'];
const OFFICE_TYPES = [
  'application/rtf',
  'text/rtf',
  'application/msword',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.oasis.opendocument.text',
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'application/vnd.oasis.opendocument.presentation',
];

/** The file picker's accept list. */
export const ACCEPT = ['.pdf', 'application/pdf', ...OFFICE_EXTENSIONS, ...OFFICE_TYPES].join(',');

interface Named {
  name: string;
  type: string;
}

export const isPdfFile = (file: Named): boolean =>
  file.type === 'application/pdf' || file.name.toLowerCase().endsWith('.pdf');

export function isOfficeFile(file: Named): boolean {
  const name = file.name.toLowerCase();
  return OFFICE_TYPES.includes(file.type) || OFFICE_EXTENSIONS.some((ext) => name.endsWith(ext));
}

export const hasOfficeExtension = (name: string): boolean =>
  OFFICE_EXTENSIONS.some((ext) => name.toLowerCase().endsWith(ext));

/** contract.docx → contract.pdf; a name without an extension gets ".pdf" added. */
export function pdfNameFor(name: string): string {
  const dot = name.lastIndexOf('.');
  return (dot > 0 ? name.slice(0, dot) : name) + '.pdf';
}
