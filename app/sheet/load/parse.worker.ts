/// <reference lib="webworker" />
// Parses one workbook per message so that big files never hold up the page.
import type { ParseJob } from './parse-job';
import { repliesOf } from './parse-reply';

self.onmessage = (event: MessageEvent<ParseJob & { id: number }>) => {
  const { id, ...job } = event.data;
  for (const { message, transfer } of repliesOf(id, job)) self.postMessage(message, transfer);
};
