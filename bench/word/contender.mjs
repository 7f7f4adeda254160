// Times one contender on one input, in a process of its own.
// Usage: node bench/word/contender.mjs wasm|jsdiff|dmp INPUT.json RUNS [LIMIT_MS]
// Prints one JSON line: {contender, input, runs, medianMs, medianCpuMs, minMs, hunks, changed, ...}.
// Every contender is timed from the two string arrays to a list of hunks.
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'bench/package.json'));
const [name, inputPath, runsArg, limitArg] = process.argv.slice(2);
const runs = Number(runsArg ?? 5);
const limitMs = Number(limitArg ?? 60000);
const { a, b } = JSON.parse(readFileSync(inputPath, 'utf8'));

// Hunks from a list of runs {kept|removed|added, length}.
function hunksFromRuns(runsOf) {
  const hunks = [];
  let x = 0;
  let y = 0;
  let open = null;
  for (const [kind, length] of runsOf) {
    if (kind === 0) {
      if (open) (hunks.push(open), (open = null));
      x += length;
      y += length;
      continue;
    }
    open ??= { a0: x, a1: x, b0: y, b1: y };
    if (kind < 0) open.a1 = x += length;
    else open.b1 = y += length;
  }
  if (open) hunks.push(open);
  return hunks;
}

async function ourWasm() {
  // Our TypeScript module, transpiled once (not timed) so that Node can load it.
  const ts = createRequire(join(root, 'package.json'))('typescript');
  const source = readFileSync(join(root, 'app/text/word-engine.ts'), 'utf8');
  const js = ts
    .transpileModule(source, { compilerOptions: { module: 'esnext', target: 'es2022' } })
    .outputText.replace(
      '../wasm/word-engine.js',
      pathToFileURL(join(root, 'app/wasm/word-engine.js')).href,
    );
  const file = join(mkdtempSync(join(tmpdir(), 'word-bench-')), 'word-engine.mjs');
  writeFileSync(file, js);
  const { loadWordEngine } = await import(pathToFileURL(file).href);
  const start = performance.now();
  const engine = await loadWordEngine();
  const loadMs = performance.now() - start;
  return { run: () => engine.diff(a, b), extra: { loadMs: +loadMs.toFixed(1) } };
}

function jsdiff() {
  const { diffArrays } = require('diff');
  return {
    run() {
      const changes = diffArrays(a, b, { timeout: limitMs });
      if (!changes) return null; // gave up at the time limit
      return hunksFromRuns(changes.map((c) => [c.added ? 1 : c.removed ? -1 : 0, c.count]));
    },
  };
}

function diffMatchPatch(timeoutSeconds) {
  const DiffMatchPatch = require('diff-match-patch');
  return {
    run() {
      // Each distinct token becomes one UTF-16 unit (skipping the surrogate range).
      const ids = new Map();
      const encode = (tokens) => {
        const units = new Array(tokens.length);
        for (let i = 0; i < tokens.length; i++) {
          let id = ids.get(tokens[i]);
          if (id === undefined) {
            id = ids.size < 0xd800 ? ids.size : ids.size + 0x800;
            if (id > 0xffff) throw new Error('too many distinct tokens for diff-match-patch');
            ids.set(tokens[i], id);
          }
          units[i] = String.fromCharCode(id);
        }
        return units.join('');
      };
      const dmp = new DiffMatchPatch();
      dmp.Diff_Timeout = timeoutSeconds;
      const diffs = dmp.diff_main(encode(a), encode(b), false);
      return hunksFromRuns(diffs.map(([op, text]) => [op, text.length]));
    },
  };
}

const contenders = {
  wasm: ourWasm,
  jsdiff,
  dmp: () => diffMatchPatch(0), // no time limit: an exact diff
  'dmp-1s': () => diffMatchPatch(1), // its default 1 s limit, after which it settles for a coarser diff
};
if (!contenders[name]) throw new Error(`unknown contender ${name}`);
const { run, extra = {} } = await contenders[name]();

const cpuMs = () => {
  const { user, system } = process.cpuUsage();
  return (user + system) / 1000;
};
const times = [];
const cpuTimes = [];
let result;
for (let i = 0; i < runs; i++) {
  const start = performance.now();
  const startCpu = cpuMs();
  result = run();
  const ms = performance.now() - start;
  if (result === null) break;
  times.push(ms);
  cpuTimes.push(cpuMs() - startCpu);
  if (ms > limitMs / 4) break; // slow contenders: fewer runs
}
const medianOf = (xs) => {
  const sorted = [...xs].sort((p, q) => p - q);
  return sorted.length ? +sorted[(sorted.length - 1) >> 1].toFixed(2) : null;
};
const median = medianOf(times);
const changed = result ? result.reduce((s, h) => s + (h.a1 - h.a0) + (h.b1 - h.b0), 0) : null;
console.log(
  JSON.stringify({
    contender: name,
    input: inputPath.split('/').pop(),
    runs: times.length,
    medianMs: median,
    medianCpuMs: medianOf(cpuTimes),
    minMs: times.length ? +Math.min(...times).toFixed(2) : null,
    hunks: result ? result.length : null,
    changed,
    timedOut: result === null,
    ...extra,
  }),
);
