/**
 * The "diff" request in packed form, made a few thousand rows at a time with a
 * pause between, so that large tables never hold up the page; its buffers are
 * handed to the worker without copying.
 */
import { packFlags, packTableInSteps, type PackedDiff } from '../table-pack';
import type { DisplayFlags, TableData } from '../table-engine';
import { nextTask } from '../load/next-task';

// Between slices the page gets its turn without a timer's minimum delay.
const pause = nextTask;

/** Both tables packed; null when a table holds something other than scalars. */
export async function packDiffRequest(
  original: TableData,
  modified: TableData,
  flags: DisplayFlags,
  rowsPerStep = 4000,
): Promise<PackedDiff | null> {
  const a = await packTableInSteps(original, pause, rowsPerStep);
  const b = a && (await packTableInSteps(modified, pause, rowsPerStep));
  return a && b ? { original: a, modified: b, flagBits: packFlags(flags) } : null;
}
