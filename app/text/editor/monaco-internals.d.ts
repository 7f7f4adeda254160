// The few internals of the pinned code editor that the change toolbar's button needs.

declare module 'monaco-editor/platform/actions/common/actions.js' {
  export class MenuId {
    static readonly DiffEditorHunkToolbar: MenuId;
  }
  export const MenuRegistry: {
    appendMenuItem(menu: MenuId, item: unknown): { dispose(): void };
  };
}

declare module 'monaco-editor/platform/contextkey/common/contextkey.js' {
  export interface ContextKeyExpression {
    readonly type: number;
  }
  export const ContextKeyExpr: {
    has(key: string): ContextKeyExpression;
    not(key: string): ContextKeyExpression;
    and(...expressions: ContextKeyExpression[]): ContextKeyExpression | undefined;
  };
}

declare module 'monaco-editor/base/common/codicons.js' {
  export const Codicon: Record<string, { id: string }>;
}
