const route = document.getElementById('page')?.dataset.route ?? 'unknown';
document.title = `Juxtra - ${route}`;
document.documentElement.dataset.desktop = String(Boolean(window.__JUXTRA_HOST__));
