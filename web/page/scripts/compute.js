// Compute and the results: the worksheet's request to the engine, its
// messages, and the report and chart added to the results.

const computes = []; // the completed Computes shown: { lines, chart, summary }
let computing = false;
let streamState = null; // null: the stream's start state; then where the last Compute left it
let unsaved = false; // a report was added since the last Save report

function checkedValue(name) {
  return Number(document.querySelector(`input[name="${name}"]:checked`).value);
}

function setBusy(busy) {
  computing = busy;
  $('compute').setAttribute('aria-disabled', busy ? 'true' : 'false');
  $('progress').hidden = !busy;
  document.body.classList.toggle('busy', busy);
}

// The decimal separator of the browser's language, taken for the report's
// numbers as the desktop takes the regional settings' (the engine keeps
// only an ASCII one).
function decimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  return decimal ? decimal.value : '.';
}

async function compute() {
  if (computing) return;
  if (!engine) {
    showError(new Error('Kelvane\'s engine is starting afresh; press Compute again in a moment'));
    return;
  }
  // Text still being composed in a field is checked before it is used.
  for (const field of fields) if (!settleField(field)) return;
  const texts = fields.map((field) => field.value);
  const request = {
    call: 'compute', scores: texts, differences: checkedValue('differences'),
    bonferroni: checkedValue('bonferroni'), criterion: checkedValue('criterion'), notes: $('notes').value,
    start: streamState, resultsHoldLines: $('report').value !== '', decimalSeparator: decimalSeparator(),
  };
  setBusy(true);
  const started = performance.now();
  const ticker = setInterval(() => {
    $('progress-text').textContent = `Computing: simulating one million normative profiles (${((performance.now() - started) / 1000).toFixed(0)} s)`;
  }, 250);
  $('progress-text').textContent = 'Computing: simulating one million normative profiles';
  let result;
  try {
    result = await computeRequest(request);
  } catch (error) {
    clearInterval(ticker);
    setBusy(false);
    await showError(error);
    return;
  }
  clearInterval(ticker);
  setBusy(false);
  document.body.dataset.lastComputeMs = String(Math.round(performance.now() - started));
  streamState = result.end;
  const messages = result.outcome === 'stoppedAtField' ? [] : keepScores(texts);
  await showMessages(messages.concat(result.messages));
  if (result.outcome !== 'completed') {
    focusField(result.focusedField);
    return;
  }
  appendReport(result);
}

function appendReport(result) {
  const report = $('report');
  const added = result.lines.join('\n');
  report.value = report.value === '' ? added : `${report.value}\n${added}`;
  report.scrollTop = report.scrollHeight;
  computes.push({ lines: result.lines, chart: result.chart, summary: result.summary });
  unsaved = true;
  showChart(result.chart);
  preparePrint();
  document.body.dataset.computes = String(computes.filter((done) => done.chart).length);
  report.focus();
}

// A section such as the repeat assessment's: added to the results as the
// desktop adds it, part of the report before it (printed and saved with
// it), or standing alone, without a chart, before the first report.
function appendSection(lines) {
  const report = $('report');
  const added = lines.join('\n');
  report.value = report.value === '' ? added : `${report.value}\n${added}`;
  report.scrollTop = report.scrollHeight;
  if (computes.length > 0) {
    const last = computes[computes.length - 1];
    last.lines = last.lines.concat(lines);
  } else {
    computes.push({ lines, chart: null, summary: [] });
  }
  unsaved = true;
  preparePrint();
  report.focus();
}

function clearData() {
  for (const field of fields) setField(field, '');
  $('notes').value = '';
  $('notes').dispatchEvent(new Event('input'));
  forgetScores();
  focusField(1);
}

function clearResults() {
  $('report').value = '';
  computes.length = 0;
  unsaved = false;
  $('chart').replaceChildren();
  $('chart-figure').hidden = true;
  preparePrint();
}
