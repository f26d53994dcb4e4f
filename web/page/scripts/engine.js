// The engine, the same C++ core as the desktop's compiled to WebAssembly:
// started on the page's thread for the checks while typing and in a Web
// Worker for each Compute; one that fails is replaced by a fresh one.

let worksheet = null; // the engine's captions and limits
let engine = null; // the engine on the page's own thread, for the checks while typing
let engineModule = null; // the compiled module, from which a failed engine is started afresh
let worker = null;

// Asks the engine on the page's thread. Text too long for the engine is
// refused by the page before it asks (the notes, the kept scores), so a
// request over the engine's limit is a fault of the page, refused here
// rather than sent. An engine that fails is replaced (engineFailed).
function call(request) {
  if (!engine) throw new Error('Kelvane\'s engine is starting afresh; try again in a moment');
  const text = JSON.stringify(request);
  if (worksheet && text.length > worksheet.maxRequestUnits)
    throw new Error(`The request to Kelvane's engine is too long (${text.length} characters)`);
  return answerOf(() => engine.ccall('kelvane_web_call', 'string', ['string'], [text]));
}

// A request that may be too long for the engine's stack (the document's
// charts, a retest data set of up to 64 KiB whose JSON text may be longer
// still): its text goes to the engine's heap instead.
function callOnHeap(request) {
  if (!engine) throw new Error('Kelvane\'s engine is starting afresh; try again in a moment');
  const text = JSON.stringify(request);
  return answerOf(() => {
    const size = engine.lengthBytesUTF8(text) + 1;
    const at = engine._malloc(size);
    try {
      engine.stringToUTF8(text, at, size);
      return engine.UTF8ToString(engine._kelvane_web_call(at));
    } finally {
      engine._free(at);
    }
  });
}

function answerOf(ask) {
  let answerText;
  try {
    answerText = ask();
  } catch (error) {
    engineFailed(error);
    throw error;
  }
  const answer = JSON.parse(answerText);
  if (answer.error !== undefined) throw new Error(answer.error);
  return answer;
}

// An engine that stopped with an error of its own (WebAssembly's
// RuntimeError: memory out of bounds, unreachable code) may hold anything:
// it is dropped, the user is told once, and a fresh one takes its place.
// Until it has started, the score fields take no text (nothing unchecked).
function engineFailed(error) {
  if (!engine) return;
  engine = null;
  const reason = String(error && error.message ? error.message : error);
  showMessage({ kind: 'error', text: `Kelvane's engine stopped with an error (${reason}).\r\r`
    + 'It is started afresh; the scores and reports on the page are kept. Check them and press Compute again.' });
  startEngine(engineModule).then((started) => {
    engine = started;
    document.body.dataset.engines = String(Number(document.body.dataset.engines) + 1);
  }, (failure) => {
    showFault(`Kelvane's engine could not be started again: ${failure.message}. Reload the page.`);
  });
}

// The engine's WebAssembly module, carried in the page as base64 text and
// compiled once for the page and its worker.
function compileModule() {
  const text = $('kelvane-wasm').textContent.trim();
  const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  return WebAssembly.compile(bytes);
}

function startEngine(module) {
  return KelvaneEngine({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}

function startWorker(module) {
  try {
    const source = $('kelvane-engine').textContent + '\n' + $('kelvane-worker').textContent;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const started = new Worker(url);
    // A worker that fails (a browser that refuses to start it, memory
    // run out) leaves the Computes to the page's own thread.
    started.onerror = (event) => {
      event.preventDefault();
      worker = null;
      for (const reject of pending.values()) reject(new Error(`The background computation stopped: ${event.message || 'no reason given'}`));
      pending.clear();
    };
    started.postMessage({ module });
    return started;
  } catch (error) {
    showFault('This browser does not let Kelvane compute in the background: the page computes all the same, '
      + 'but stays busy while it does (' + error.message + ').');
    return null;
  }
}

// A Compute in the worker, or on the page's own thread where no worker runs.
let nextRequest = 1;
const pending = new Map(); // request id: the reject of its promise
function computeRequest(request) {
  if (!worker) return Promise.resolve().then(() => call(request));
  const asked = worker;
  return new Promise((resolve, reject) => {
    const id = nextRequest++;
    const listener = (event) => {
      if (event.data.id !== id) return;
      asked.removeEventListener('message', listener);
      pending.delete(id);
      if (event.data.answer.engineFailed) {
        reject(new Error(`Kelvane's engine stopped with an error (${event.data.answer.error}); `
          + 'it is started afresh. Check the scores and press Compute again'));
      } else if (event.data.answer.error !== undefined) reject(new Error(event.data.answer.error));
      else resolve(event.data.answer);
    };
    pending.set(id, reject);
    asked.addEventListener('message', listener);
    asked.postMessage({ id, request });
  });
}
