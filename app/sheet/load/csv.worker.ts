/// <reference lib="webworker" />
// Lays out one CSV file per message; the page builds the rows from the layout.
import { csvReply } from './csv-reply';

self.onmessage = (event: MessageEvent<{ id: number; bytes: Uint8Array }>) => {
  const { message, transfer } = csvReply(event.data.id, event.data.bytes);
  self.postMessage(message, transfer);
};
