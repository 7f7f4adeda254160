import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import ToastView from './ToastView.svelte';
import { ToastCenter } from './toast.svelte';

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
  vi.useRealTimers();
});

describe('toast', () => {
  // Re-mounts the view with the centre's current toast, as the shell's reactive binding would.
  function render(center: ToastCenter) {
    return () => {
      if (app) unmount(app);
      app = mount(ToastView, {
        target: document.body,
        props: {
          toast: center.current,
          onAction: () => center.runAction(),
          onDismiss: () => center.clear(),
        },
      });
      flushSync();
    };
  }

  it('shows one toast at a time, runs its action once and clears itself', () => {
    vi.useFakeTimers();
    const center = new ToastCenter();
    const refresh = render(center);
    const run = vi.fn();
    center.show('First');
    center.show('Saved to /tmp/a.pdf', 'success', 8000, { label: 'Show in folder', run });
    refresh();
    const region = document.querySelector('[role="status"]')!;
    expect(region.textContent).toContain('Saved to /tmp/a.pdf');
    expect(region.textContent).not.toContain('First');
    expect(region.querySelector('.jx-toast-success')).not.toBeNull();
    expect(region.querySelector('[aria-label="Dismiss"]')?.textContent).toBe('×');

    (region.querySelector('.jx-toast-action') as HTMLButtonElement).click();
    refresh();
    expect(run).toHaveBeenCalledTimes(1);
    expect(center.current).toBeNull();
    expect(document.querySelector('.jx-toast')).toBeNull();

    center.show('Gone soon', 'warning', 3000);
    vi.advanceTimersByTime(2999);
    expect(center.current?.text).toBe('Gone soon');
    vi.advanceTimersByTime(1);
    expect(center.current).toBeNull();
    expect(new ToastCenter().current).toBeNull();
  });

  it('defaults to an info toast of ten seconds', () => {
    const center = new ToastCenter();
    center.show('Hello');
    expect(center.current).toMatchObject({ type: 'info', duration: 10000 });
  });
});
