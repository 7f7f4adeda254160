/// <reference lib="webworker" />
// Lays out one CSV file per message (reading the file when it comes as one); the page makes the rows from the layout.
import { csvReplyOf, type CsvSource } from './csv-reply';

self.onmessage = async (event: MessageEvent<{ id: number; bytes: CsvSource }>) => {
  const { message, transfer } = await csvReplyOf(event.data.id, event.data.bytes);
  self.postMessage(message, transfer);
};
