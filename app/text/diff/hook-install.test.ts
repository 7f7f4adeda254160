// Guards the internals the tuning layer hooks into: an editor upgrade that moves or renames
// them must fail here, not silently in the tool.
import { describe, expect, it } from 'vitest';
import { diffProviderPrototype } from './monaco-diff-provider';
import { createProvider } from './test-diff-service';
import { installHook } from './tuned-compute';

describe('diff tuning hook', () => {
  it('finds the diff computation of the pinned editor and wraps it', () => {
    const prototype = diffProviderPrototype();
    expect(typeof prototype?.computeDiff).toBe('function');
    const plain = prototype!.computeDiff;
    expect(
      installHook(prototype, () => {
        throw new Error('no shadows here');
      }),
    ).toBe(true);
    expect(prototype!.computeDiff).not.toBe(plain);
    const wrapped = prototype!.computeDiff;
    expect(
      installHook(prototype, () => {
        throw new Error('no shadows here');
      }),
    ).toBe(true);
    expect(prototype!.computeDiff).toBe(wrapped);
  });

  it('finds the change emitter that makes a provider recompute', () => {
    const provider = createProvider() as unknown as Record<string, unknown>;
    const emitter = provider.onDidChangeEventEmitter as { fire?: unknown } | undefined;
    expect(typeof emitter?.fire).toBe('function');
  });

  it('answers false when there is nothing to wrap', () => {
    const make = () => {
      throw new Error('unused');
    };
    expect(installHook(undefined, make)).toBe(false);
    expect(installHook({ computeDiffRenamed: () => null } as object, make)).toBe(false);
  });
});
