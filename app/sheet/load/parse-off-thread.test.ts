import { readFileSync } from 'node:fs';
import { describe, expect, test, vi } from 'vitest';
import { runParseJob, type ParseJob } from './parse-job';
import { readCsvBytes } from './csv';
import { csvReplyOf } from './csv-reply';
import { wholeTable } from './filling-table';
import { repliesOf } from './parse-reply';
import { parseOffThread } from './parse-off-thread';
import { sheetTable, type SheetWorkbook } from './workbook';

type Listener = (event: MessageEvent) => void;

/** A worker that answers like the real one, through structured cloning, or fails. */
function fakeWorker(behaviour: 'answer' | 'error') {
  const listeners = new Map<string, Listener[]>();
  const worker = {
    terminate: vi.fn(),
    addEventListener(type: string, listener: Listener) {
      listeners.set(type, [...(listeners.get(type) ?? []), listener]);
    },
    postMessage(message: unknown) {
      const data = structuredClone(message) as ParseJob & { id: number };
      setTimeout(() => {
        if (behaviour === 'error') {
          for (const l of listeners.get('error') ?? []) l({} as MessageEvent);
          return;
        }
        const { id, ...job } = data;
        // An unrelated reply first: it must be ignored.
        for (const l of listeners.get('message') ?? [])
          l({ data: { id: -1, ok: false, error: 'x' } } as MessageEvent);
        // A workbook's rows come one per message ahead of it.
        for (const { message, transfer } of repliesOf(id, job, 1)) {
          const reply = structuredClone(message, { transfer });
          for (const l of listeners.get('message') ?? []) l({ data: reply } as MessageEvent);
        }
      });
    },
  };
  return worker;
}

const typed = () =>
  new Uint8Array(readFileSync(new URL('../fixtures/typed.xlsx', import.meta.url)));

describe('parseOffThread', () => {
  test.each(['answer', 'error'] as const)(
    'a workbook comes back usable when the worker does: %s',
    async (behaviour) => {
      const worker = fakeWorker(behaviour);
      const outcome = await parseOffThread(
        { kind: 'workbook', name: 'typed.xlsx', bytes: typed() },
        () => worker,
      );
      expect(worker.terminate).toHaveBeenCalled();
      if (!outcome.ok || !('workbook' in outcome)) throw new Error('no workbook');
      const workbook: SheetWorkbook = outcome.workbook;
      expect(sheetTable(workbook, 0, true)[1][6]).toBe('=B2*2');
      expect(sheetTable(workbook, 0, false)[1][6]).toBe(6);
    },
  );

  test.each(['typed.xlsx', 'typed.ods', 'typed.xls'])(
    'a workbook whose rows came in parts is the workbook read here: %s',
    async (name) => {
      const bytes = new Uint8Array(readFileSync(new URL(`../fixtures/${name}`, import.meta.url)));
      const job = { kind: 'workbook' as const, name, bytes };
      const outcome = await parseOffThread(job, () => fakeWorker('answer'));
      expect(outcome).toEqual(runParseJob(job));
    },
  );

  test('without workers the job runs here', async () => {
    const outcome = await parseOffThread(
      { kind: 'csv', name: 'a.csv', bytes: new TextEncoder().encode('a,b') },
      () => null,
    );
    expect(outcome).toEqual({ ok: true, table: [['a', 'b']] });
  });

  test.each([
    ['plain rows', 'a,b\n1,2'],
    ['quoted cells', 'h1,"h""2"\n"1\n2",x"y\n"3"z,"open'],
  ])('a CSV table comes back whole and in order: %s', async (_, text) => {
    const bytes = new TextEncoder().encode(text);
    const outcome = await parseOffThread({ kind: 'csv', name: 'a.csv', bytes }, () =>
      fakeWorker('answer'),
    );
    expect(outcome).toEqual(runParseJob({ kind: 'csv', name: 'a.csv', bytes }));
  });

  const utf16 = (text: string, bigEndian: boolean) => {
    const bytes = new Uint8Array(text.length * 2);
    const view = new DataView(bytes.buffer);
    for (let i = 0; i < text.length; i++) view.setUint16(i * 2, text.charCodeAt(i), !bigEndian);
    return bytes;
  };
  const utf8 = (text: string) => new TextEncoder().encode(text);
  test.each([
    [
      'UTF-8 with a byte-order mark and white space around',
      utf8('\ufeff  \n café,"Ærø"\n1,2 \n\n'),
    ],
    ['Windows-1252', new Uint8Array([0x20, 0x63, 0x61, 0x66, 0xe9, 0x2c, 0x22, 0xc6, 0x22, 0x0a])],
    ['UTF-16 little-endian', utf16('\ufeff\tname\tcity\r\nZoë\t"Å\r\nr"\r\n', false)],
    ['UTF-16 big-endian', utf16('\ufeffa;b\n\u00a0Ω;x', true)],
  ])('the page reads the text as the worker laid it out: %s', async (_, bytes) => {
    const job = { kind: 'csv' as const, name: 'a.csv', bytes };
    const outcome = await parseOffThread(job, () => fakeWorker('answer'));
    if (!outcome.ok || !('table' in outcome)) throw new Error('no table');
    expect(wholeTable(outcome.table)).toEqual(readCsvBytes(bytes));
  });

  test.each([
    ['a worker that fails', () => fakeWorker('error')],
    ['no worker', () => null],
  ])('a CSV file handed over as itself is read here with %s', async (_, start) => {
    const file = new Blob(['a,b\n1,2']);
    const outcome = await parseOffThread({ kind: 'csv', name: 'a.csv', bytes: file }, start);
    expect(outcome).toEqual({
      ok: true,
      table: [
        ['a', 'b'],
        ['1', '2'],
      ],
    });
  });

  test('a file that cannot be read is a failed outcome', async () => {
    const unreadable = new Blob(['a']);
    unreadable.arrayBuffer = () => Promise.reject(new Error('gone'));
    const outcome = await parseOffThread(
      { kind: 'csv', name: 'a.csv', bytes: unreadable },
      () => null,
    );
    expect(outcome).toEqual({ ok: false, error: 'gone' });
    expect((await csvReplyOf(1, unreadable)).message).toEqual({ id: 1, ok: false, error: 'gone' });
  });

  test('a failing parse is an outcome, not an exception', async () => {
    const outcome = await parseOffThread(
      { kind: 'csv', name: 'a.csv', bytes: new Uint8Array([0, 1, 2]) },
      () => fakeWorker('answer'),
    );
    expect(outcome.ok).toBe(false);
  });
});

test('a sheet table is a new table each time: edits do not reach the workbook', () => {
  const outcome = runParseJob({ kind: 'workbook', name: 'typed.xlsx', bytes: typed() });
  if (!outcome.ok || !('workbook' in outcome)) throw new Error('no workbook');
  sheetTable(outcome.workbook, 0, false)[0][0] = 'edited';
  expect(sheetTable(outcome.workbook, 0, false)[0][0]).toBe('Name');
});
