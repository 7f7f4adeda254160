// One timed run of one contender on one request file, in this process.
// Usage: node contender.mjs wasm|wasm-json|daff|daff-key|daff-key-nohtml REQUEST.json [cold|warm|hot]
// (daff-key-nohtml: daff with the key producing its highlighted rows and
// summary, without DiffRender's HTML; wasm: our reply as the table view takes
// it, drawing the HTML of the head and the first rows, as the view does; any
// other row is drawn when it is scrolled to, and the whole table for exports)
// With "warm", one untimed run on the first 2,000 rows comes first (JIT warmed,
// as in a worker that has compared a small pair before). With "hot", one
// untimed run on the whole tables comes first: code and memory as in a worker
// that compares again after an edit (no first touch of fresh memory).
// Prints {contender, ms, cpuMs, maxRssMB, faults, outputRows}, cpuMs being the
// process's CPU time during the timed call and faults its minor page faults
// then (pages of memory touched for the first time). With RUNS=N, N timed
// runs follow in the process and the figures are their medians (allMs lists
// each run's time). The request file is read and
// parsed before timing: every contender starts from the same JS tables.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const [kind, file, mode] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const request = JSON.parse(readFileSync(file, 'utf8'));
const { flags } = request;
let { original, modified } = request;

// Body rows the table view draws first (a window of 800 px and its margin).
const SHOWN_ROWS = 100;

let run;
if (kind === 'wasm' || kind === 'wasm-json') {
  // Through the worker's own wrapper (app/sheet/table-engine.ts), as compiled
  // to JavaScript by run.sh.
  const { TableSession, loadTableEngine } = await import(
    path.join(here, '../results/table/app/sheet/table-engine.js')
  );
  const { columnWidthsOf, decorateTable } = await import(
    path.join(here, '../results/table/app/sheet/tool/compare/table-html.js')
  );
  const session = new TableSession(await loadTableEngine());
  run = () => {
    const request = { type: 'diff', original, modified, flags };
    const reply = kind === 'wasm' ? session.answer(request) : session.answerJson(request);
    if (reply.t === 'e') throw new Error(reply.d);
    if (kind === 'wasm') {
      // What the table view does to show the result: row index, changed
      // rows, column widths, the head and the first rows drawn as HTML.
      const shown = decorateTable(reply, columnWidthsOf(reply.output));
      let html = shown.head;
      for (let i = 0; i < Math.min(SHOWN_ROWS, shown.rowCount); i++) html += shown.row(i);
      if (html.length === 0) throw new Error('nothing drawn');
    }
    return reply.output.length;
  };
} else if (kind === 'daff' || kind.startsWith('daff-key')) {
  const { default: daff } = await import(path.join(here, '../node_modules/daff/lib/daff.js'));
  run = () => {
    const f = new daff.CompareFlags();
    f.always_show_header = true;
    f.show_unchanged = false;
    f.show_unchanged_columns = false;
    if (kind !== 'daff') f.addPrimaryKey('id');
    const t1 = new daff.TableView(original);
    const t2 = new daff.TableView(modified);
    const alignment = daff.compareTables(t1, t2, f).align();
    const out = [];
    const highlighter = new daff.TableDiff(alignment, f);
    highlighter.hilite(new daff.TableView(out));
    highlighter.getSummary();
    if (kind === 'daff-key-nohtml') return out.length;
    const render = new daff.DiffRender();
    render.render(new daff.TableView(out));
    render.html();
    return out.length;
  };
} else {
  throw new Error(`unknown contender ${kind}`);
}

if (mode === 'warm') {
  const full = [original, modified];
  [original, modified] = full.map((t) => t.slice(0, 2001));
  run();
  [original, modified] = full;
} else if (mode === 'hot') {
  run();
}

// Timed runs after the warm-up (the method's 5 when RUNS=5); their medians are printed.
const runs = Math.max(1, Number(process.env.RUNS ?? 1));
const median = (values) => [...values].sort((a, b) => a - b)[(values.length - 1) >> 1];
const timed = [];
let rows = 0;
for (let i = 0; i < runs; i++) {
  const faults0 = process.resourceUsage().minorPageFault;
  const cpu0 = process.cpuUsage();
  const t0 = performance.now();
  rows = run();
  const ms = performance.now() - t0;
  const cpu = process.cpuUsage(cpu0);
  timed.push({
    ms,
    cpuMs: (cpu.user + cpu.system) / 1000,
    faults: process.resourceUsage().minorPageFault - faults0,
  });
}
const maxRssMB = process.resourceUsage().maxRSS / 1024;
console.log(
  JSON.stringify({
    contender: kind,
    ms: Math.round(median(timed.map((t) => t.ms))),
    cpuMs: Math.round(median(timed.map((t) => t.cpuMs))),
    maxRssMB: Math.round(maxRssMB),
    faults: median(timed.map((t) => t.faults)),
    outputRows: rows,
    ...(runs > 1 && { allMs: timed.map((t) => Math.round(t.ms)) }),
  }),
);
