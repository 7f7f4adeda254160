// Times the WebAssembly document engine on a compare request, the way the
// module worker runs it: records packed into typed arrays, the engine, the
// reply read back from JSON.
// Usage: node bench/document/engine/wasm-bench.mjs REQUEST.json [RUNS]
// Prints one JSON line: {runs, medianMs, minMs, medianCpuMs, minCpuMs, changes, pages};
// CPU time counts this process only (the machine may be shared).
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const [requestPath, runsArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 7);

// The view's engine wrapper, with its types stripped, importing the built module.
const ts = createRequire(join(root, 'package.json'))('typescript');
const source = readFileSync(join(root, 'app/document/engine/document-engine.ts'), 'utf8');
const js = ts
  .transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
  })
  .outputText.replace(
    '../../wasm/document-engine.js',
    pathToFileURL(join(root, 'app/wasm/document-engine.js')).href,
  );
const dir = mkdtempSync(join(tmpdir(), 'document-bench-'));
writeFileSync(join(dir, 'document-engine.mjs'), js);
const { loadDocumentEngine, compareWith } = await import(
  pathToFileURL(join(dir, 'document-engine.mjs')).href
);

const request = JSON.parse(readFileSync(requestPath, 'utf8'));
const engine = await loadDocumentEngine();
compareWith(engine, request); // warm-up: memory grown, code compiled
const times = [];
const cpu = [];
let reply;
for (let i = 0; i < runs; i++) {
  const start = performance.now();
  const startCpu = process.cpuUsage();
  reply = compareWith(engine, request);
  const used = process.cpuUsage(startCpu);
  times.push(performance.now() - start);
  cpu.push((used.user + used.system) / 1000);
}
if (reply.t !== 'ok') throw new Error(reply.d);
times.sort((x, y) => x - y);
cpu.sort((x, y) => x - y);
console.log(
  JSON.stringify({
    runs,
    words: request.original.length,
    medianMs: +times[Math.floor(runs / 2)].toFixed(1),
    minMs: +times[0].toFixed(1),
    medianCpuMs: +cpu[Math.floor(runs / 2)].toFixed(1),
    minCpuMs: +cpu[0].toFixed(1),
    changes: reply.changes.length,
    pages: reply.pages.length,
  }),
);
