// The page's start: the buttons wired, the engine started, the worksheet
// built from its captions and the kept scores put back.

function wire() {
  $('compute').addEventListener('click', compute);
  $('clear-data').addEventListener('click', clearData);
  $('forget').addEventListener('click', () => {
    forgetScores();
    forgetRepeatAssessment();
    showMessage({ kind: 'information', text: 'The kept scores are forgotten: this browser no longer holds them.' });
  });
  $('save-report').addEventListener('click', saveReport);
  $('print').addEventListener('click', () => window.print());
  window.addEventListener('beforeprint', setPrintFooter);
  $('save-pdf').addEventListener('click', saveAsPdf);
  $('save-odt').addEventListener('click', () => saveDocument('odt'));
  $('save-html').addEventListener('click', () => saveDocument('html'));
  // Leaving with reports that were not saved asks first, as the desktop
  // asks at close.
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });
  $('clear-results').addEventListener('click', clearResults);
  $('save-svg').addEventListener('click', saveSvg);
  $('save-png').addEventListener('click', savePng);
  $('message-ok').addEventListener('click', () => $('message').close());
}

// The focus as the desktop's worksheet takes it when shown: the first
// field when it is empty, otherwise the last field.
function focusOnOpen() {
  focusField(fields[0].value === '' ? 1 : fields.length);
}

async function start() {
  wire();
  if (typeof WebAssembly !== 'object' || typeof KelvaneEngine !== 'function') {
    showFault('This browser cannot run WebAssembly, which Kelvane needs to compute. Open this page in a '
      + 'current Firefox, Chrome, Edge or Safari.');
    $('compute').setAttribute('aria-disabled', 'true');
    return;
  }
  let module;
  try {
    module = await compileModule();
    engineModule = module;
    engine = await startEngine(module);
  } catch (error) {
    showFault(`Kelvane's engine could not start in this browser: ${error.message}`);
    return;
  }
  document.body.dataset.engines = '1';
  worksheet = call({ call: 'worksheet' });
  buildScoreFields();
  buildNotes();
  buildRepeatAssessment();
  storage = openStorage();
  buildKeepChoice();
  worker = startWorker(module);
  const restoreMessages = restoreScores().concat(restoreRepeatAssessment());
  document.body.dataset.ready = String(Math.round(performance.now()));
  await showMessages(restoreMessages);
  focusOnOpen();
}

start().catch(showError);
