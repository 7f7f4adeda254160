// Counts the requests that reach the table worker, so that the page can show
// (and tests can read) how often it aligned and how often it only re-rendered.

import type { TableReply, TableRequest, SUPERSEDED } from '../../table-engine';
import type { TableRequester } from '../../prepare';

export interface RequestCounts {
  diff: number;
  render: number;
}

export function countingRequester(
  inner: TableRequester,
  onCount: (counts: RequestCounts) => void,
): TableRequester {
  const counts: RequestCounts = { diff: 0, render: 0 };
  return {
    request(request: TableRequest): Promise<TableReply | typeof SUPERSEDED> {
      counts[request.type]++;
      onCount({ ...counts });
      return inner.request(request);
    },
  };
}
