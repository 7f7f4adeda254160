// Shared by the browser benchmarks: runs in the page (through addInitScript)
// and records every long task ('longtask') with its start and duration.
export function watchLongTasks() {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      window.__longTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: 'longtask', buffered: true });
}
