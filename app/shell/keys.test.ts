// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { shellKeys } from './actions';
import { allowContextMenu, isEditableTarget, keyEffect, type KeyInput } from './keys';

const key = (k: string, mods: Partial<KeyInput> = {}): KeyInput => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('key rules', () => {
  it.each<[string, KeyInput, boolean, ReturnType<typeof keyEffect>]>([
    ['F5', key('F5'), false, { kind: 'suppress' }],
    ['Ctrl+R', key('r', { ctrlKey: true }), false, { kind: 'suppress' }],
    ['Cmd+R', key('R', { metaKey: true }), true, { kind: 'suppress' }],
    ['plain r', key('r'), false, null],
    ['Ctrl+A on the page', key('a', { ctrlKey: true }), false, { kind: 'suppress' }],
    ['Ctrl+A in an editor', key('a', { ctrlKey: true }), true, null],
    ['Ctrl+4', key('4', { ctrlKey: true }), false, { kind: 'tool', n: 4 }],
    ['Cmd+1 in an input', key('1', { metaKey: true }), true, { kind: 'tool', n: 1 }],
    [
      'Ctrl+1 on AZERTY',
      key('&', { ctrlKey: true, code: 'Digit1' }),
      false,
      { kind: 'tool', n: 1 },
    ],
    ['Ctrl+6', key('6', { ctrlKey: true }), false, null],
    ['Ctrl+Shift+2', key('2', { ctrlKey: true, shiftKey: true }), false, null],
    ['Ctrl+Alt+2', key('2', { ctrlKey: true, altKey: true }), false, null],
    ['plain 3', key('3'), false, null],
  ])('%s', (_name, input, editable, effect) => {
    expect(keyEffect(input, editable)).toEqual(effect);
  });
});

describe('editable targets', () => {
  document.body.innerHTML = `
    <input id="i"><textarea id="t"></textarea>
    <div contenteditable="true"><span id="ce">x</span></div>
    <div class="monaco-editor"><div id="m"></div></div>
    <div class="jx-selectable"><b id="s">x</b></div>
    <div id="plain">x</div>`;
  const el = (id: string) => document.getElementById(id);

  it.each([
    ['i', true],
    ['t', true],
    ['ce', true],
    ['m', true],
    ['s', true],
    ['plain', false],
  ])('#%s editable: %s', (id, editable) => {
    expect(isEditableTarget(el(id))).toBe(editable);
  });

  it('allows the context menu over a selection or in editable elements only', () => {
    expect(allowContextMenu(el('plain'), '')).toBe(false);
    expect(allowContextMenu(el('plain'), 'some text')).toBe(true);
    expect(allowContextMenu(el('t'), '')).toBe(true);
  });
});

describe('shellKeys action', () => {
  let cleanup: (() => void) | undefined;
  afterEach(() => cleanup?.());

  function install() {
    document.body.innerHTML = '<div id="shell"><input id="field"><p id="p">x</p></div>';
    const onTool = vi.fn();
    const handle = shellKeys(document.getElementById('shell')!, { onTool });
    cleanup = () => handle?.destroy?.();
    return onTool;
  }

  function press(target: Element, init: KeyboardEventInit) {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    const seenByTool = vi.fn();
    target.addEventListener('keydown', seenByTool);
    target.dispatchEvent(event);
    target.removeEventListener('keydown', seenByTool);
    return { prevented: event.defaultPrevented, reachedTool: seenByTool.mock.calls.length > 0 };
  }

  it('switches tools before the tools see the key', () => {
    const onTool = install();
    const result = press(document.getElementById('p')!, { key: '4', ctrlKey: true });
    expect(onTool).toHaveBeenCalledWith(4);
    expect(result).toEqual({ prevented: true, reachedTool: false });
  });

  it('leaves Ctrl+A to a focused input and suppresses it elsewhere', () => {
    install();
    const field = document.getElementById('field') as HTMLInputElement;
    field.focus();
    expect(press(field, { key: 'a', ctrlKey: true }).prevented).toBe(false);
    field.blur();
    expect(press(document.getElementById('p')!, { key: 'a', ctrlKey: true }).prevented).toBe(true);
  });

  it('suppresses the context menu on the bare page', () => {
    install();
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.getElementById('p')!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(true);
  });
});
