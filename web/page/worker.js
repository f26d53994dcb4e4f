// The Web Worker that runs each Compute, so that the page stays responsive
// while the Monte Carlo simulation runs. It runs the same engine as the
// page (the script above it in the worker's source) on the WebAssembly
// module that the page compiled and sent first, and answers each request
// with the engine's JSON.
'use strict';
let engineReady = null;
self.onmessage = async (event) => {
  if (event.data.module) {
    engineReady = KelvaneEngine({
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(event.data.module, imports).then((instance) => receive(instance, event.data.module));
        return {};
      },
    });
    return;
  }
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
