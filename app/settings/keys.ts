/** Every key the view keeps in its settings stores, with the area that owns it. */

export type SettingsStoreKind = 'persistent' | 'per-run';

export interface StoredKey {
  /** Exact key, or a prefix/suffix pattern written with `{tool}`. */
  key: string;
  store: SettingsStoreKind;
  owner: string;
  content: string;
}

export const KEY_THEME = 'theme';
export const KEY_DIFF_PALETTE = 'diffPalette';
export const KEY_DIFF_COLORS = 'diffColors';
export const KEY_PRELOAD_RELOAD = 'jx:preload-reload';
export const KEY_USER = 'user';

/** Keys that survive signing out. */
export const KEPT_ON_SIGN_OUT: readonly string[] = [KEY_THEME, KEY_DIFF_PALETTE, KEY_DIFF_COLORS];

export const STORED_KEYS: readonly StoredKey[] = [
  { key: KEY_THEME, store: 'persistent', owner: 'settings', content: 'light or dark theme' },
  {
    key: KEY_DIFF_PALETTE,
    store: 'persistent',
    owner: 'settings',
    content: 'cb or custom palette',
  },
  {
    key: KEY_DIFF_COLORS,
    store: 'persistent',
    owner: 'settings',
    content: 'custom del/ins colours',
  },
  {
    key: 'textdiff:content',
    store: 'persistent',
    owner: 'text',
    content: 'older text tool record; read once for its language, then removed',
  },
  {
    key: 'textdiff:language',
    store: 'persistent',
    owner: 'text',
    content: 'last syntax language',
  },
  { key: 'textdiff:annotations', store: 'persistent', owner: 'toolbar', content: 'comments' },
  { key: 'pdfdiff:annotations', store: 'persistent', owner: 'toolbar', content: 'comments' },
  { key: 'imagediff:annotations', store: 'persistent', owner: 'toolbar', content: 'comments' },
  { key: 'csvdiff:annotations', store: 'persistent', owner: 'toolbar', content: 'comments' },
  { key: 'exceldiff:annotations', store: 'persistent', owner: 'toolbar', content: 'comments' },
  { key: 'textdiff:findToggles', store: 'persistent', owner: 'text', content: 'find options' },
  { key: 'textdiff:findText', store: 'per-run', owner: 'text', content: 'find/replace texts' },
  {
    key: 'jx:comment-tokens',
    store: 'persistent',
    owner: 'toolbar',
    content: 'edit tokens of shared comparisons',
  },
  {
    key: 'jx:share-tokens',
    store: 'persistent',
    owner: 'toolbar',
    content: 'write tokens of shares saved from this computer',
  },
  { key: KEY_PRELOAD_RELOAD, store: 'per-run', owner: 'shell', content: 'reload-once flag' },
  { key: 'jx:next', store: 'persistent', owner: 'account', content: 'return address + time' },
  { key: KEY_USER, store: 'persistent', owner: 'account', content: 'signed-in session' },
];
