// Word diff benchmark: our WebAssembly engine against jsdiff's diffArrays and
// diff-match-patch, plus the native engine, on the same generated inputs.
// Every contender runs in a Node process of its own; figures are medians.
// Usage (from the repository root):  node bench/word/run.mjs
// Environment: WORD_BENCH=path to the native word_bench program (default: built
// with CMake in build/h-word), LIMIT_MS=time limit per contender run (60000).
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const out = join(root, 'bench/results/word');
const limitMs = Number(process.env.LIMIT_MS ?? 60000);
mkdirSync(out, { recursive: true });

execFileSync('bash', [join(root, 'engine/wasm/build.sh'), 'text'], { stdio: 'inherit' });
if (!existsSync(join(out, 'input-2m.json'))) {
  execFileSync('node', [join(root, 'bench/word/generate.mjs'), out], { stdio: 'inherit' });
}

function nativeBench() {
  if (process.env.WORD_BENCH) return process.env.WORD_BENCH;
  const build = join(root, 'build/h-word');
  execFileSync(
    'cmake',
    [
      '-S',
      root,
      '-B',
      build,
      '-DCMAKE_BUILD_TYPE=Release',
      '-DJUXTRA_HOST=OFF',
      '-DJUXTRA_BENCH=ON',
    ],
    { stdio: 'ignore' },
  );
  execFileSync('cmake', ['--build', build, '--target', 'word_bench', '-j2'], { stdio: 'inherit' });
  return join(build, 'engine/text/word_bench');
}

const plan = {
  '200k': { wasm: 15, dmp: 7, 'dmp-1s': 7, jsdiff: 5 },
  '2m': { wasm: 7, dmp: 3, 'dmp-1s': 3, jsdiff: 1 },
};
const results = [];
for (const [size, contenders] of Object.entries(plan)) {
  const input = join(out, `input-${size}.json`);
  for (const [name, runs] of Object.entries(contenders)) {
    const r = spawnSync(
      'node',
      [
        '--max-old-space-size=8192',
        join(root, 'bench/word/contender.mjs'),
        name,
        input,
        String(runs),
        String(limitMs),
      ],
      {
        encoding: 'utf8',
        timeout: limitMs * 2 + 60000,
      },
    );
    const line = r.stdout.trim().split('\n').pop();
    const row =
      r.status === 0 && line
        ? JSON.parse(line)
        : { contender: name, input: `input-${size}.json`, medianMs: null, timedOut: true };
    row.size = size;
    results.push(row);
    console.log(JSON.stringify(row));
  }
  const exe = nativeBench();
  const json = execFileSync(
    exe,
    [
      input,
      '--benchmark_repetitions=9',
      '--benchmark_report_aggregates_only=true',
      '--benchmark_format=json',
    ],
    { encoding: 'utf8', maxBuffer: 1 << 26 },
  );
  for (const bm of JSON.parse(json).benchmarks.filter((x) => x.aggregate_name === 'median')) {
    const row = {
      contender: bm.run_name.startsWith('diff/')
        ? 'native (keys interned beforehand)'
        : 'native (from strings)',
      size,
      runs: 9,
      medianMs: +bm.real_time.toFixed(2),
      medianCpuMs: +bm.cpu_time.toFixed(2),
      hunks: bm.hunks,
    };
    results.push(row);
    console.log(JSON.stringify(row));
  }
}

const labels = {
  wasm: 'our WebAssembly engine (strings to Hunk objects)',
  dmp: 'diff-match-patch, tokens as characters, no time limit',
  'dmp-1s': 'diff-match-patch, default 1 s limit',
  jsdiff: 'jsdiff diffArrays',
};
const fmt = (ms) =>
  ms === null || ms === undefined ? `> ${limitMs / 1000} s (gave up)` : `${ms} ms`;
const lines = [
  '| size | contender | runs | median wall | median CPU | hunks |',
  '|---|---|---|---|---|---|',
];
for (const r of results) {
  lines.push(
    `| ${r.size} | ${labels[r.contender] ?? r.contender} | ${r.runs ?? '-'} | ${fmt(r.medianMs)} | ${r.medianCpuMs ?? '-'} | ${r.hunks ?? '-'} |`,
  );
}
const summary = `${new Date().toISOString()}, ${cpus().length} CPUs (${cpus()[0].model}), load average ${loadavg()
  .map((x) => x.toFixed(1))
  .join(' ')}\n\n${lines.join('\n')}\n`;
writeFileSync(join(out, 'results.md'), summary);
writeFileSync(join(out, 'results.json'), JSON.stringify(results, null, 2));
console.log(`\n${summary}`);
