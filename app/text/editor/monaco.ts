/** Loads the code editor and its workers on first use, and applies the application's theme. */
import type * as MonacoApi from 'monaco-editor';
import { themeColors, themeName, type Mode } from './theme-colors';

export type Monaco = typeof MonacoApi;

let loading: Promise<Monaco> | null = null;

const LABEL_WORKERS: Record<string, string> = {
  html: 'html',
  xml: 'html',
  handlebars: 'html',
  razor: 'html',
  css: 'css',
  less: 'css',
  scss: 'css',
  json: 'json',
  javascript: 'ts',
  typescript: 'ts',
};

export function loadMonaco(): Promise<Monaco> {
  loading ??= (async () => {
    const [monaco, editorWorker, jsonWorker, cssWorker, htmlWorker, tsWorker] = await Promise.all([
      import('monaco-editor'),
      import('monaco-editor/editor/editor.worker?worker'),
      import('monaco-editor/language/json/json.worker?worker'),
      import('monaco-editor/language/css/css.worker?worker'),
      import('monaco-editor/language/html/html.worker?worker'),
      import('monaco-editor/language/typescript/ts.worker?worker'),
    ]);
    const workers: Record<string, new () => Worker> = {
      editor: editorWorker.default,
      json: jsonWorker.default,
      css: cssWorker.default,
      html: htmlWorker.default,
      ts: tsWorker.default,
    };
    (self as unknown as { MonacoEnvironment: unknown }).MonacoEnvironment = {
      getWorker: (_id: string, label: string) => new workers[LABEL_WORKERS[label] ?? 'editor'](),
    };
    registerXmlFormatting(monaco);
    return monaco;
  })();
  loading.catch(() => (loading = null));
  return loading;
}

/** Indentation of XML: after an opening tag left open on its line, an open comment or "{". */
export const XML_INDENTATION = {
  increaseIndentPattern:
    /<(?!\?|[^>]*\/>)([-_.A-Za-z0-9:]+)(?=\s|>)\b[^>]*>(?!.*<\/\1>)|<!--(?!.*-->)|\{[^}"']*$/,
  decreaseIndentPattern: /^\s*(<\/(?!html)[-_.A-Za-z0-9:]+\b[^>]*>|-->|\})/,
};

/** The HTML formatter formats XML too, with XML's own indentation rules. */
function registerXmlFormatting(monaco: Monaco): void {
  monaco.languages.setLanguageConfiguration('xml', { indentationRules: XML_INDENTATION });
  monaco.html.registerHTMLLanguageService('xml', undefined, {
    documentFormattingEdits: true,
    documentRangeFormattingEdits: true,
  });
}

function readVariable(name: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

export function currentMode(): Mode {
  return document.documentElement.getAttribute('data-theme') === 'dark' ? 'dark' : 'light';
}

/** Defines the theme of the current colour mode from the live colour variables and selects it. */
export function applyTheme(monaco: Monaco, mode: Mode = currentMode()): void {
  const name = themeName(mode);
  monaco.editor.defineTheme(name, {
    base: mode === 'dark' ? 'vs-dark' : 'vs',
    inherit: true,
    rules: [],
    colors: themeColors(readVariable, mode),
  });
  monaco.editor.setTheme(name);
}
