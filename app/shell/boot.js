// @ts-nocheck -- plain classic script, checked by its unit test
// Runs in <head> before the first paint: applies the stored theme and diff palette and marks
// desktop mode. Kept dependency-free and classic (no modules) so it can load synchronously.
(function () {
  var root = document.documentElement;
  if (window.__JUXTRA_HOST__) root.setAttribute('data-desktop', '');
  try {
    var store = window.localStorage;
    var theme = store.getItem('theme');
    if (theme === 'light' || theme === 'dark') root.setAttribute('data-theme', theme);
    var palette = store.getItem('diffPalette');
    if (palette !== 'cb' && palette !== 'custom') return;
    root.setAttribute('data-diff-palette', palette);
    if (palette !== 'custom') return;
    var hex = /^#[0-9a-f]{6}$/i;
    var colors = { del: '#ff5166', ins: '#1f9d76' };
    try {
      var stored = JSON.parse(store.getItem('diffColors'));
      if (stored && hex.test(stored.del) && hex.test(stored.ins)) colors = stored;
    } catch (e) {
      // unreadable colours: keep the default pair
    }
    var rgba = function (color, alpha) {
      var n = parseInt(color.slice(1), 16);
      return (
        'rgba(' +
        ((n >> 16) & 255) +
        ', ' +
        ((n >> 8) & 255) +
        ', ' +
        (n & 255) +
        ', ' +
        alpha +
        ')'
      );
    };
    root.style.setProperty('--del', colors.del);
    root.style.setProperty('--del-bg', rgba(colors.del, 0.25));
    root.style.setProperty('--ins', colors.ins);
    root.style.setProperty('--ins-bg', rgba(colors.ins, 0.28));
  } catch (e) {
    // storage unavailable: the style sheet's defaults apply
  }
})();
