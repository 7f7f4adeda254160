import { expect, it } from 'vitest';
import { joinChunks, tableChunks } from './table-chunks';

it.each([
  ['empty', [], 0],
  ['fewer rows than a slice', [['a', 1, true, null]], 1],
  ['an exact multiple of the slice', [['a'], ['b'], ['c'], ['d']], 2],
  ['a remainder', [['a'], ['b', 'x'], ['c'], ['d'], ['e"\n,']], 3],
] as const)('%s survives the round trip in %d slices', async (_name, table, slices) => {
  const chunks = await tableChunks(table as never, 2);
  expect(chunks).toHaveLength(slices);
  expect(joinChunks(chunks)).toEqual(table);
});
