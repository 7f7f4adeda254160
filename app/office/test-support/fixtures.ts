import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

/** A fixture file from app/office/fixtures. */
export function fixture(name: string): Uint8Array {
  return new Uint8Array(
    readFileSync(fileURLToPath(new URL(`../fixtures/${name}`, import.meta.url))),
  );
}
