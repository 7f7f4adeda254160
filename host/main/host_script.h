#pragma once

namespace juxtra {

// Defines window.__JUXTRA_HOST__ before any page script runs.
inline constexpr const char* kHostScript = R"JS((() => {
  if (window.__JUXTRA_HOST__) return;
  const isBytes = (v) =>
    v instanceof ArrayBuffer || ArrayBuffer.isView(v) || (typeof Blob !== 'undefined' && v instanceof Blob);
  async function invoke(command, payload, headers) {
    const h = new Headers(headers || {});
    let body;
    if (isBytes(payload)) {
      h.set('Content-Type', 'application/octet-stream');
      // A Blob body is handed over as bytes: WebKitGTK does not deliver Blob bodies to a scheme handler.
      body = payload instanceof ArrayBuffer || ArrayBuffer.isView(payload) ? payload : await payload.arrayBuffer();
    } else {
      h.set('Content-Type', 'application/json');
      body = JSON.stringify(payload === undefined ? {} : payload);
    }
    const reply = await fetch('ipc://localhost/' + encodeURIComponent(command), {
      method: 'POST',
      headers: h,
      body,
    });
    const type = reply.headers.get('Content-Type') || '';
    if (!reply.ok) throw new Error(await reply.text());
    if (type.startsWith('application/octet-stream')) {
      return new Uint8Array(await reply.arrayBuffer());
    }
    const text = await reply.text();
    return text === '' ? null : JSON.parse(text);
  }
  Object.defineProperty(window, '__JUXTRA_HOST__', {
    value: Object.freeze({ desktop: true, platform: 'linux', version: '1.0.0', invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();)JS";

// Opens links meant for a new window (target _blank, or Ctrl/Shift held) in the system handler.
inline constexpr const char* kLinkScript = R"JS((() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const path = e.composedPath ? e.composedPath() : [];
    const a = path.find((n) => n instanceof HTMLAnchorElement && n.href);
    if (!a) return;
    const base = document.querySelector('base[target]');
    const target = a.target || (base ? base.target : '');
    if (target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try {
      url = new URL(a.href, document.baseURI);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    e.preventDefault();
    window.__JUXTRA_HOST__.invoke('open_url', { url: url.href }).catch(() => {});
  });
})();)JS";

}  // namespace juxtra
