// Where the WebAssembly path's time goes, step by step, in one process:
// packing both tables into engine memory, the engine (align, diff table,
// binary reply), decoding the reply, resolving its cells against the tables,
// and showing it as the table view does (row index, widths, head and the
// first rows drawn). One timed comparison per process: the first ("cold", the
// default), after an untimed one of the first 2,000 rows ("warm"), or after an
// untimed one of the same tables ("hot"), as in contender.mjs.
// Usage (after run.sh has compiled the wrapper): node bench/table/split.mjs REQUEST.json [cold|warm|hot]
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const app = path.join(path.dirname(fileURLToPath(import.meta.url)), '../results/table/app/sheet');
const { loadTableEngine } = await import(path.join(app, 'table-engine.js'));
const { packDiffInto, packFlags } = await import(path.join(app, 'table-pack.js'));
const { decodeReply, resolveReply } = await import(path.join(app, 'table-reply.js'));
const { columnWidthsOf, decorateTable } = await import(
  path.join(app, 'tool/compare/table-html.js')
);

const { original, modified, flags } = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const module = await loadTableEngine();
const engine = new module.TableEngine();
const mode = process.argv[3] ?? 'cold';
if (mode === 'warm' || mode === 'hot') {
  const first = (rows) => (mode === 'hot' ? rows : rows.slice(0, 2000));
  const n = packDiffInto(first(original), first(modified), packFlags(flags), (k) =>
    engine.inputBuffer(k),
  );
  engine.runPackedBinaryReply(n);
  const untimed = resolveReply(decodeReply(engine.replyBuffer()), first(original), first(modified));
  engine.releaseReply();
  decorateTable(untimed, columnWidthsOf(untimed.output)).row(0);
}
const marks = [performance.now()];
const mark = () => marks.push(performance.now());

engine.forgetAlignment(); // as the worker's session does before a diff
const length = packDiffInto(original, modified, packFlags(flags), (n) => engine.inputBuffer(n));
mark();
engine.runPackedBinaryReply(length);
mark();
const encoded = decodeReply(engine.replyBuffer());
engine.releaseReply();
mark();
const result = resolveReply(encoded, original, modified);
mark();
const shown = decorateTable(result, columnWidthsOf(result.output));
let html = shown.head;
for (let i = 0; i < Math.min(100, shown.rowCount); i++) html += shown.row(i);
mark();

const steps = ['pack', 'engine', 'decode', 'resolve', 'show'];
const ms = Object.fromEntries(steps.map((s, i) => [s, Math.round(marks[i + 1] - marks[i])]));
console.log(
  JSON.stringify({
    ...ms,
    total: Math.round(marks.at(-1) - marks[0]),
    maxRssMB: Math.round(process.resourceUsage().maxRSS / 1024),
    drawn: html.length > 0,
  }),
);
