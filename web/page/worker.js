// The Web Worker that runs each Compute, so that the page stays responsive
// while the Monte Carlo simulation runs. It runs the same engine as the
// page (the script above it in the worker's source) on the WebAssembly
// module that the page compiled and sent first, and answers each request
// with the engine's JSON. An engine that fails is replaced by a fresh one
// before the next request, and the answer says so.
'use strict';
let engineModule = null;
let engineReady = null;

function startEngine() {
  engineReady = KelvaneEngine({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(engineModule, imports).then((instance) => receive(instance, engineModule));
      return {};
    },
  });
}

self.onmessage = async (event) => {
  if (event.data.module) {
    engineModule = event.data.module;
    startEngine();
    return;
  }
  const { id, request } = event.data;
  let answer;
  try {
    const engine = await engineReady;
    let text;
    try {
      text = engine.ccall('kelvane_web_call', 'string', ['string'], [JSON.stringify(request)]);
    } catch (error) {
      startEngine();
      throw Object.assign(error instanceof Error ? error : new Error(String(error)), { engineFailed: true });
    }
    answer = JSON.parse(text);
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error), engineFailed: Boolean(error && error.engineFailed) };
  }
  self.postMessage({ id, answer });
};
