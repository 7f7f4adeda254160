/** The text tool's languages: the selector's list, names from file extensions, detection at Compare. */

export interface LanguageEntry {
  id: string;
  name: string;
}

export const LANGUAGES: readonly LanguageEntry[] = [
  ['bat', 'Batch'],
  ['c', 'C'],
  ['clojure', 'Clojure'],
  ['coffeescript', 'Coffeescript'],
  ['cpp', 'C++'],
  ['csharp', 'C#'],
  ['css', 'CSS'],
  ['dockerfile', 'Dockerfile'],
  ['dart', 'Dart'],
  ['go', 'Go'],
  ['graphql', 'Graphql'],
  ['html', 'HTML'],
  ['ini', 'INI'],
  ['java', 'Java'],
  ['javascript', 'JavaScript'],
  ['json', 'JSON'],
  ['julia', 'Julia'],
  ['kotlin', 'Kotlin'],
  ['lua', 'Lua'],
  ['markdown', 'Markdown'],
  ['objective-c', 'Objective C'],
  ['pascal', 'Pascal'],
  ['perl', 'Perl'],
  ['php', 'PHP'],
  ['plaintext', 'Plaintext'],
  ['pug', 'Pug'],
  ['python', 'Python'],
  ['r', 'R'],
  ['ruby', 'Ruby'],
  ['rust', 'Rust'],
  ['scala', 'Scala'],
  ['scss', 'SCSS'],
  ['shell', 'Shell'],
  ['sql', 'SQL'],
  ['swift', 'Swift'],
  ['typescript', 'Typescript'],
  ['tcl', 'TCL'],
  ['xml', 'XML'],
  ['yaml', 'YAML'],
].map(([id, name]) => ({ id, name }));

/** Used by a landing page only; never offered in the selector. */
export const WORD_LANGUAGE = 'word';
export const DEFAULT_LANGUAGE = 'plaintext';

const KNOWN = new Set([...LANGUAGES.map((l) => l.id), WORD_LANGUAGE]);

export const isLanguage = (value: unknown): value is string =>
  typeof value === 'string' && KNOWN.has(value);

const BY_EXTENSION: Record<string, string> = {
  js: 'javascript',
  jsx: 'javascript',
  ts: 'typescript',
  tsx: 'typescript',
  html: 'html',
  htm: 'html',
  xml: 'xml',
  json: 'json',
  css: 'css',
  md: 'markdown',
  py: 'python',
  java: 'java',
  cpp: 'cpp',
  c: 'c',
  cs: 'csharp',
  go: 'go',
  rb: 'ruby',
  php: 'php',
  sql: 'sql',
  yaml: 'yaml',
  yml: 'yaml',
  sh: 'shell',
  txt: 'plaintext',
};

/** The language of a file name's extension (the whole name when it has no "."), or null. */
export function languageOfFileName(name: string): string | null {
  const ext = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  return Object.hasOwn(BY_EXTENSION, ext) ? BY_EXTENSION[ext] : null;
}

export const FORMATTABLE = new Set(['javascript', 'typescript', 'html', 'json', 'xml']);
export const VALUE_VIEW_LANGUAGES = new Set(['json', 'xml', 'yaml']);

function parsesAsJson(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

/** Well-formed XML by the platform's parser; false where there is none. */
export function domXmlCheck(text: string): boolean {
  if (typeof DOMParser === 'undefined') return false;
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  return doc.getElementsByTagName('parsererror').length === 0;
}

const HTML_START = /^<(!doctype\s+html|html)\b/i;

/**
 * JSON or XML when both texts clearly are; null otherwise. Only asked while the language is
 * plain text.
 */
export function detectLanguage(
  original: string,
  modified: string,
  isWellFormedXml: (text: string) => boolean = domXmlCheck,
): 'json' | 'xml' | null {
  const a = original.trim();
  const b = modified.trim();
  if (!a || !b) return null;
  const jsonStart = (t: string) => t.startsWith('{') || t.startsWith('[');
  if (jsonStart(a) && jsonStart(b) && parsesAsJson(a) && parsesAsJson(b)) return 'json';
  const xmlShape = (t: string) => t.startsWith('<') && t.endsWith('>') && !HTML_START.test(t);
  if (xmlShape(a) && xmlShape(b) && isWellFormedXml(a) && isWellFormedXml(b)) return 'xml';
  return null;
}
