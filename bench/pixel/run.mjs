// Pixel difference benchmark: every contender in its own process on the same inputs.
// usage: node bench/pixel/run.mjs [RUNS]   (needs app/wasm/pixel-engine.js and the
// juxtra-engine binary: JUXTRA_ENGINE=path, default build/h-pixel/juxtra-engine)
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const root = resolve(import.meta.dirname, '../..');
const runs = Number(process.argv[2] ?? 7);
const dir = join(root, 'bench/results/pixel');
mkdirSync(dir, { recursive: true });
execFileSync('node', [join(root, 'bench/pixel/make-inputs.mjs'), dir], { stdio: 'inherit' });

const engineExe = process.env.JUXTRA_ENGINE ?? join(root, 'build/h-pixel/juxtra-engine');
const odiffExe = join(root, 'bench/node_modules/@odiff/linux-x64/odiff');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Raw buffers, timed inside each process.
const inProcess = ['pixelmatch', 'wasm'].map((name) =>
  JSON.parse(
    execFileSync('node', [join(root, 'bench/pixel/contender.mjs'), name, dir, String(runs)], {
      encoding: 'utf8',
    }),
  ),
);

// PNG files, whole process timed (start, decoding both files, comparing, answer).
function wallClock(name, exe, args, okStatus) {
  const times = [];
  let stdout = '';
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    const r = spawnSync(exe, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
    times.push(performance.now() - t0);
    if (!okStatus.includes(r.status)) throw new Error(`${name}: exit ${r.status} ${r.stderr}`);
    stdout = r.stdout;
  }
  return {
    name,
    medianMs: +median(times).toFixed(1),
    runsMs: times.map((t) => +t.toFixed(1)),
    stdout,
  };
}
const a = join(dir, 'original.png');
const b = join(dir, 'modified.png');
const files = [];
if (existsSync(odiffExe)) {
  // No diff output path and a parsable answer: odiff writes no PNG.
  const r = wallClock('odiff', odiffExe, [a, b, '--parsable-stdout'], [0, 22]);
  files.push({ ...r, answer: r.stdout.trim() });
}
if (existsSync(engineExe)) {
  const r = wallClock('juxtra-engine pixel', engineExe, ['pixel', a, b], [0]);
  const answer = JSON.parse(r.stdout);
  files.push({
    ...r,
    answer: { misMatchPercentage: answer.misMatchPercentage, areas: answer.areas.length },
  });
}
for (const f of files) delete f.stdout;

const result = { date: new Date().toISOString(), runs, inProcess, files };
writeFileSync(join(dir, 'latest.json'), JSON.stringify(result, null, 2));
console.log(JSON.stringify(result, null, 2));
