/// <reference lib="webworker" />
// Parses one workbook per message so that big files never hold up the page.
import { runParseJob, type ParseJob } from './parse-job';

self.onmessage = (event: MessageEvent<ParseJob & { id: number }>) => {
  const { id, ...job } = event.data;
  self.postMessage({ id, ...runParseJob(job) });
};
