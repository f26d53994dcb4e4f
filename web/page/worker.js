// The Web Worker that runs each Compute, so that the page stays responsive
// while the Monte Carlo simulation runs. It loads the same engine as the
// page (the script above it in the worker's source) and answers each
// request with the engine's JSON.
'use strict';
const engineReady = KelvaneEngine();
self.onmessage = async (event) => {
  const { id, request } = event.data;
  let answer;
  try {
    const engine = await engineReady;
    answer = JSON.parse(engine.ccall('kelvane_web_call', 'string', ['string'], [JSON.stringify(request)]));
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  self.postMessage({ id, answer });
};
