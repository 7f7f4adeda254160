/** Numbered comment marks in one side's gutter, the hover placeholder, and anchors that follow edits. */
import type * as MonacoApi from 'monaco-editor';
import type { Comment, Side, TextAnchor } from '../../toolbar/comment';

type Editor = MonacoApi.editor.ICodeEditor;

export interface GutterPress {
  x: number;
  y: number;
  side: Side;
  line: number;
  number?: number;
  quote: string;
}

export interface MarkerOptions {
  monaco: typeof MonacoApi;
  editor: Editor;
  side: Side;
  onPress: (press: GutterPress) => void;
  /** Moved anchors of this side's comments, 300 ms after the last edit. */
  onMoved: (updates: { id: string; anchor: TextAnchor }[]) => void;
}

const ANCHOR_DELAY_MS = 300;
const numberRules = new Set<number>();
let numberSheet: CSSStyleSheet | null = null;

/** A class whose mark shows the number (rules are added once per number). */
function numberClass(n: number): string {
  if (!numberRules.has(n)) {
    if (!numberSheet) {
      const style = document.createElement('style');
      document.head.appendChild(style);
      numberSheet = style.sheet;
    }
    numberSheet?.insertRule(`.jx-cmark-${n}::after { content: "${n}"; }`);
    numberRules.add(n);
  }
  return `jx-cmark jx-cmark-${n}`;
}

/** The side's attached line comments, grouped by line. */
export function commentsByLine(comments: readonly Comment[], side: Side): Map<number, Comment[]> {
  const lines = new Map<number, Comment[]>();
  for (const c of comments) {
    if (c.detached || c.anchor.kind !== 'text' || c.anchor.side !== side) continue;
    const line = c.anchor.startLineNumber;
    lines.set(line, [...(lines.get(line) ?? []), c]);
  }
  return lines;
}

export class CommentMarkers {
  #o: MarkerOptions;
  #marks: MonacoApi.editor.IEditorDecorationsCollection;
  #ghost: MonacoApi.editor.IEditorDecorationsCollection;
  /** Decoration id → the comments it carries and the line they were anchored to. */
  #tracked = new Map<string, { ids: string[]; line: number }>();
  #comments: readonly Comment[] = [];
  #numbers = new Map<number, number>();
  #timer: ReturnType<typeof setTimeout> | undefined;
  #listeners: MonacoApi.IDisposable[] = [];
  /** Set while the tool itself replaces the text. */
  suppress = false;

  constructor(options: MarkerOptions) {
    this.#o = options;
    const { editor } = options;
    this.#marks = editor.createDecorationsCollection();
    this.#ghost = editor.createDecorationsCollection();
    this.#listeners.push(
      editor.onMouseMove((e) => this.#hover(e)),
      editor.onMouseLeave(() => this.#ghost.clear()),
      editor.onMouseDown((e) => this.#press(e)),
      editor.onDidChangeModelContent(() => {
        if (this.suppress) return;
        clearTimeout(this.#timer);
        this.#timer = setTimeout(() => this.#readAnchors(), ANCHOR_DELAY_MS);
      }),
    );
  }

  #gutterLine(e: MonacoApi.editor.IEditorMouseEvent): number | null {
    const T = this.#o.monaco.editor.MouseTargetType;
    const t = e.target.type;
    const inGutter =
      t === T.GUTTER_GLYPH_MARGIN || t === T.GUTTER_LINE_NUMBERS || t === T.GUTTER_LINE_DECORATIONS;
    return inGutter && e.target.position ? e.target.position.lineNumber : null;
  }

  #hover(e: MonacoApi.editor.IEditorMouseEvent): void {
    const line = this.#gutterLine(e);
    if (line === null || this.#numbers.has(line)) {
      this.#ghost.clear();
      return;
    }
    this.#ghost.set([
      {
        range: new this.#o.monaco.Range(line, 1, line, 1),
        options: { glyphMarginClassName: 'jx-cmark jx-cmark-ghost' },
      },
    ]);
  }

  #press(e: MonacoApi.editor.IEditorMouseEvent): void {
    const line = this.#gutterLine(e);
    const { editor, side } = this.#o;
    const model = editor.getModel();
    if (line === null || !model) return;
    const dom = editor.getDomNode();
    const at = editor.getScrolledVisiblePosition({ lineNumber: line, column: 1 });
    const box = dom?.getBoundingClientRect();
    const layout = editor.getLayoutInfo();
    this.#o.onPress({
      x: (box?.left ?? 0) + layout.contentLeft + 20,
      y: (box?.top ?? 0) + (at?.top ?? 0) + (at?.height ?? 0),
      side,
      line,
      number: this.#numbers.get(line),
      quote: model.getLineContent(line),
    });
  }

  /** Rebuilds the marks for the comments and their thread numbers. */
  update(comments: readonly Comment[], numberOf: (key: string) => number): void {
    const { monaco, side } = this.#o;
    this.#comments = comments;
    const lines = commentsByLine(comments, side);
    const entries = [...lines];
    this.#numbers = new Map(entries.map(([line]) => [line, numberOf(`text:${side}:${line}`)]));
    const max = this.#o.editor.getModel()?.getLineCount() ?? 0;
    const shown = entries.filter(([line]) => line >= 1 && line <= max);
    const ids = this.#marks.set(
      shown.map(([line, list]) => ({
        range: new monaco.Range(line, 1, line, 1),
        options: {
          glyphMarginClassName: numberClass(this.#numbers.get(line) ?? 0),
          glyphMarginHoverMessage: { value: list.map((c) => c.text).join('\n\n') },
          stickiness: monaco.editor.TrackedRangeStickiness.NeverGrowsWhenTypingAtEdges,
        },
      })),
    );
    this.#tracked = new Map(
      ids.map((id, i) => [id, { ids: shown[i][1].map((c) => c.id), line: shown[i][0] }]),
    );
    this.#ghost.clear();
  }

  #readAnchors(): void {
    const model = this.#o.editor.getModel();
    if (!model) return;
    const updates: { id: string; anchor: TextAnchor }[] = [];
    for (const [decoration, { ids, line }] of this.#tracked) {
      const range = model.getDecorationRange(decoration);
      if (!range || range.startLineNumber === line) continue;
      for (const id of ids) {
        const comment = this.#comments.find((c) => c.id === id);
        if (!comment || comment.anchor.kind !== 'text') continue;
        updates.push({
          id,
          anchor: {
            ...comment.anchor,
            startLineNumber: range.startLineNumber,
            endLineNumber: range.startLineNumber,
          },
        });
      }
    }
    if (updates.length > 0) this.#o.onMoved(updates);
  }

  /** Centres a line and flashes it. */
  reveal(line: number): void {
    const { editor, monaco } = this.#o;
    editor.revealLineInCenter(line);
    const flash = editor.createDecorationsCollection([
      {
        range: new monaco.Range(line, 1, line, 1),
        options: { isWholeLine: true, className: 'jx-line-flash' },
      },
    ]);
    setTimeout(() => flash.clear(), 700);
  }

  dispose(): void {
    clearTimeout(this.#timer);
    for (const l of this.#listeners) l.dispose();
    this.#marks.clear();
    this.#ghost.clear();
  }
}
