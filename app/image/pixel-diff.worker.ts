// Module worker for the pixel difference: one request record in
// ({type: 'compare' | 'areas' | 'crops', original, modified, options}), one reply
// record out ({type, payload} or {type: 'error', message}). Pixel buffers of the
// reply are transferred, not copied; a page that compares again hands the last
// difference image back as the compare request's `target` (transferred), so
// that no run needs fresh picture-sized memory.

import { answerPixelRequest, loadPixelEngine, transferablesOf } from './pixel-engine';

// Load and warm up the engine before the first request (a failure is retried then).
void loadPixelEngine().catch(() => undefined);

self.onmessage = async (event: MessageEvent<unknown>) => {
  const reply = await answerPixelRequest(event.data);
  self.postMessage(reply, { transfer: transferablesOf(reply) });
};
