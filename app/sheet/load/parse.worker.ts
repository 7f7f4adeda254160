/// <reference lib="webworker" />
// Parses one file per message so that big files never hold up the page.
import { runParseJob, type ParseJob } from './parse-job';
import { replyMessages } from './parse-reply';

self.onmessage = (event: MessageEvent<ParseJob & { id: number }>) => {
  const { id, ...job } = event.data;
  for (const message of replyMessages(id, runParseJob(job))) self.postMessage(message);
};
