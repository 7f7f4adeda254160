// Starts the real juxtra-server on a free port with a throw-away data folder.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export const SERVER_BINARY = resolve(process.env.JX_SERVER ?? 'build/release/server/juxtra-server');
const READY = /listening on (http:\/\/[\d.]+:\d+)/;

/** Resolves to { url, stop } once the server printed its "listening" line. */
export function startApiServer(site, allowOrigin) {
  if (!existsSync(SERVER_BINARY)) {
    throw new Error(`${SERVER_BINARY} is missing: build the juxtra-server target first`);
  }
  const data = mkdtempSync(join(tmpdir(), 'jx-browser-'));
  const child = spawn(
    SERVER_BINARY,
    [
      ...['--listen', '127.0.0.1:0', '--data', data, '--site', site, '--sweep', '3600'],
      ...(allowOrigin ? ['--allow-origin', allowOrigin] : []),
    ],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  const stop = () =>
    new Promise((done) => {
      const finish = () => {
        rmSync(data, { recursive: true, force: true });
        done();
      };
      if (child.exitCode !== null || child.signalCode !== null) return finish();
      child.once('exit', finish);
      child.kill('SIGTERM');
    });
  return new Promise((done, fail) => {
    const timer = setTimeout(() => {
      void stop();
      fail(new Error(`juxtra-server did not start:\n${output}`));
    }, 10000);
    const onData = (chunk) => {
      output += chunk;
      const match = READY.exec(output);
      if (!match) return;
      clearTimeout(timer);
      done({ url: match[1], stop });
    };
    child.stdout.setEncoding('utf8').on('data', onData);
    child.stderr.setEncoding('utf8').on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`juxtra-server exited with ${code}:\n${output}`));
    });
  });
}
