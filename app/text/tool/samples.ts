/** Built-in sample pairs, served as static files under /samples/. */

export const SAMPLE_LANGUAGES: readonly string[] = [
  'javascript',
  'typescript',
  'json',
  'xml',
  'yaml',
  'html',
  'css',
  'ini',
  'java',
  'csharp',
  'php',
  'pug',
  'python',
  'ruby',
  'sql',
  'tcl',
  'rust',
  'go',
  'markdown',
  'c',
  'plaintext',
];

export interface SamplePair {
  language: string;
  original: string;
  modified: string;
}

/** The language whose pair a language uses: its own, plain text for "word", else JavaScript. */
export function sampleLanguageFor(language: string): string {
  if (language === 'word') return 'plaintext';
  return SAMPLE_LANGUAGES.includes(language) ? language : 'javascript';
}

export const sampleUrl = (language: string, side: 'original' | 'modified'): string =>
  `/samples/${language}.${side}.txt`;

async function fetchText(url: string, fetcher: typeof fetch): Promise<string> {
  const response = await fetcher(url);
  if (!response.ok) throw new Error('Could not load the sample.');
  return response.text();
}

export async function loadSample(
  language: string,
  fetcher: typeof fetch = globalThis.fetch,
): Promise<SamplePair> {
  const lang = sampleLanguageFor(language);
  const [original, modified] = await Promise.all([
    fetchText(sampleUrl(lang, 'original'), fetcher),
    fetchText(sampleUrl(lang, 'modified'), fetcher),
  ]);
  return { language: lang, original, modified };
}
