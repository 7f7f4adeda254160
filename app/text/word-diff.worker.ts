// Module worker for the word sequence diff: one request record {a, b} in,
// one reply record out ({type: 'hunks', hunks} or {t: 'e', d: message}).

import { answerWordDiff } from './word-engine';

self.onmessage = async (event: MessageEvent<unknown>) => {
  self.postMessage(await answerWordDiff(event.data));
};
