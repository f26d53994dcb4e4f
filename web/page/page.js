// The worksheet and results of Kelvane in a browser. Every rule (the key
// filter, the length limit, the notes limit, the kept scores' text, the
// Compute with its messages, report and chart) comes from the engine, the
// same C++ core as the desktop's, compiled to WebAssembly; this script only
// wires the page's controls to it, as the desktop's windows do.
'use strict';
(() => {
  const kStorageKey = 'kelvane.scores';
  const $ = (id) => document.getElementById(id);
  const fields = [];
  const computes = []; // the completed Computes shown: { lines, chart }
  let worksheet = null; // the engine's captions and limits
  let engine = null; // the engine on the page's own thread, for the checks while typing
  let worker = null;
  let computing = false;
  let streamState = null; // null: the stream's start state; then where the last Compute left it
  let storage = null;

  function showFault(text) {
    const p = document.createElement('p');
    p.textContent = text;
    $('faults').appendChild(p);
  }

  // --- the engine ---------------------------------------------------------

  function call(request) {
    const answer = JSON.parse(engine.ccall('kelvane_web_call', 'string', ['string'], [JSON.stringify(request)]));
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer;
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
        if (event.data.answer.error !== undefined) reject(new Error(event.data.answer.error));
        else resolve(event.data.answer);
      };
      pending.set(id, reject);
      asked.addEventListener('message', listener);
      asked.postMessage({ id, request });
    });
  }

  // --- messages -----------------------------------------------------------

  const kTitles = { warning: 'Warning', error: 'Error', information: 'Information' };
  let messageQueue = Promise.resolve();

  // Shows one message at a time in the modal dialog; Enter or Space presses
  // OK, which has the focus. Resolves when the user has pressed OK.
  function showMessage(message) {
    messageQueue = messageQueue.then(() => new Promise((resolve) => {
      const dialog = $('message');
      $('message-title').textContent = kTitles[message.kind] || 'Kelvane';
      $('message-text').textContent = message.text.replace(/\r/g, '\n');
      dialog.addEventListener('close', () => resolve(), { once: true });
      dialog.showModal();
      $('message-ok').focus();
    }));
    return messageQueue;
  }

  function showMessages(messages) {
    let shown = messageQueue;
    for (const message of messages) shown = showMessage(message);
    return shown;
  }

  function showError(error) {
    return showMessage({ kind: 'error', text: String(error && error.message ? error.message : error) });
  }

  // --- score fields -------------------------------------------------------

  function focusField(k) {
    const field = fields[k - 1];
    field.focus();
    field.select();
  }

  function insertAtSelection(field, text) {
    field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
  }

  // The byte the desktop's filter sees for a typed character: the character
  // itself in ASCII, the first byte of its UTF-8 form beyond it.
  function typedByte(character) {
    return new TextEncoder().encode(character)[0];
  }

  // Runs the desktop's filter on one typed character. Returns true when the
  // browser's own insertion may go ahead.
  function filterTyped(field, byte) {
    const check = call({ call: 'key', key: byte });
    if (check.insert === 0) {
      const selection = [field.selectionStart, field.selectionEnd];
      showMessages(check.messages).then(() => {
        field.focus();
        field.setSelectionRange(selection[0], selection[1]);
      });
      return false;
    }
    if (check.insert === byte) return true;
    insertAtSelection(field, String.fromCharCode(check.insert));
    return false;
  }

  function onScoreKeyDown(event) {
    const field = event.currentTarget;
    field.dataset.filtered = '';
    if (!engine || event.isComposing) return;
    const control = event.ctrlKey;
    const alt = event.altKey || event.metaKey;
    // Ctrl with a letter types the control character the desktop's filter
    // judges, as on the desktop (Ctrl+V, for one, pastes nothing past it).
    if (control && !alt && /^[a-z]$/i.test(event.key)) {
      const byte = event.key.toUpperCase().charCodeAt(0) - 64;
      if (!filterTyped(field, byte)) event.preventDefault();
      field.dataset.filtered = 'yes';
      return;
    }
    if (control !== alt || event.key.length === 0 || [...event.key].length !== 1) return;
    field.dataset.filtered = 'yes';
    if (!filterTyped(field, typedByte(event.key))) event.preventDefault();
  }

  // Text that comes in without a key press of its own (a phone's keyboard,
  // an input method, a paste, a drop) passes the same filter.
  function onScoreBeforeInput(event) {
    const field = event.currentTarget;
    if (!engine) return;
    if (event.inputType === 'insertText' && field.dataset.filtered !== 'yes' && event.data) {
      event.preventDefault();
      for (const character of event.data)
        if (filterTyped(field, typedByte(character))) insertAtSelection(field, character);
      limitLength(field);
    } else if (event.inputType === 'insertFromPaste') {
      event.preventDefault();
      filterTyped(field, 22); // what Ctrl+V types
    } else if (event.inputType === 'insertFromDrop' || event.inputType === 'insertReplacementText') {
      event.preventDefault();
    }
    field.dataset.filtered = '';
  }

  function limitLength(field) {
    if (!engine) return;
    const check = call({ call: 'length', text: field.value });
    if (check.text === field.value) return;
    field.value = check.text;
    field.select();
    showMessages(check.messages).then(() => { field.focus(); field.select(); });
  }

  function buildScoreFields() {
    const box = $('scores');
    worksheet.fields.forEach((captioned, i) => {
      const row = document.createElement('div');
      row.className = 'score-row';
      const label = document.createElement('label');
      label.id = `label${i + 1}`;
      label.htmlFor = `txtInput${i + 1}`;
      label.textContent = captioned.caption;
      const input = document.createElement('input');
      input.id = `txtInput${i + 1}`;
      input.type = 'text';
      input.inputMode = 'decimal';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.setAttribute('aria-label', captioned.name);
      input.addEventListener('keydown', onScoreKeyDown);
      input.addEventListener('beforeinput', onScoreBeforeInput);
      input.addEventListener('keyup', () => limitLength(input));
      input.addEventListener('focus', () => input.select());
      row.append(label, input);
      box.appendChild(row);
      fields.push(input);
    });
  }

  // --- notes --------------------------------------------------------------

  function notesLength(text) {
    return call({ call: 'notesLength', text }).length;
  }

  function showNotesRoom() {
    const used = notesLength($('notes').value);
    $('notes-room').textContent = `${used} of ${worksheet.notesLimit} characters`;
  }

  function buildNotes() {
    const notes = $('notes');
    $('notes-label').textContent = worksheet.notesCaption;
    notes.setAttribute('aria-label', worksheet.notesName);
    let accepted = notes.value;
    notes.addEventListener('beforeinput', (event) => {
      if (!event.inputType.startsWith('insert')) return;
      const inserted = event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph'
        ? '\n' : (event.data ?? (event.dataTransfer ? event.dataTransfer.getData('text/plain') : ''));
      const after = notes.value.slice(0, notes.selectionStart) + inserted.replace(/\r\n?/g, '\n')
        + notes.value.slice(notes.selectionEnd);
      if (notesLength(after) > worksheet.notesLimit) event.preventDefault();
    });
    notes.addEventListener('input', () => {
      // What came in past the check (an input method's text) is taken back.
      if (notesLength(notes.value) > worksheet.notesLimit) notes.value = accepted;
      accepted = notes.value;
      showNotesRoom();
    });
    showNotesRoom();
  }

  // --- kept scores --------------------------------------------------------

  function openStorage() {
    try {
      const probe = 'kelvane.probe';
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
      return window.localStorage;
    } catch (error) {
      showFault('This browser does not let Kelvane keep the scores for your next visit (its storage is off '
        + 'or private). Kelvane computes all the same.');
      return null;
    }
  }

  // Puts the kept scores back into the fields and returns the message of a
  // kept text that cannot be read (the fields before the refused number are
  // filled all the same).
  function restoreScores() {
    if (!storage) return [];
    const kept = storage.getItem(kStorageKey);
    if (kept === null) return [];
    const restored = call({ call: 'restore', text: kept });
    restored.fields.forEach((text, i) => { if (text !== null) fields[i].value = text; });
    return restored.error ? [{ kind: 'error', text: `Cannot read the kept scores: ${restored.error}.` }] : [];
  }

  // Keeps the scores for the next visit, as the desktop keeps its data file.
  // Storage found off when the page opened was said then, in the line that
  // stays above the worksheet; only a write that fails now is a message.
  function keepScores(texts) {
    if (!storage) return [];
    const text = call({ call: 'dataFile', scores: texts }).text;
    try {
      storage.setItem(kStorageKey, text);
      return [];
    } catch (error) {
      return [{ kind: 'warning', text: `Cannot keep the scores in this browser: ${error.message}.\r\r${worksheet.scoresNotKept}` }];
    }
  }

  // --- Compute ------------------------------------------------------------

  function checkedValue(name) {
    return Number(document.querySelector(`input[name="${name}"]:checked`).value);
  }

  function setBusy(busy) {
    computing = busy;
    $('compute').setAttribute('aria-disabled', busy ? 'true' : 'false');
    $('progress').hidden = !busy;
    document.body.classList.toggle('busy', busy);
  }

  async function compute() {
    if (computing || !engine) return;
    const texts = fields.map((field) => field.value);
    const request = {
      call: 'compute', scores: texts, differences: checkedValue('differences'),
      bonferroni: checkedValue('bonferroni'), criterion: checkedValue('criterion'), notes: $('notes').value,
      start: streamState, resultsHoldLines: $('report').value !== '',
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
    computes.push({ lines: result.lines, chart: result.chart });
    showChart(result.chart);
    preparePrint();
    document.body.dataset.computes = String(computes.length);
    report.focus();
  }

  function clearData() {
    for (const field of fields) field.value = '';
    $('notes').value = '';
    $('notes').dispatchEvent(new Event('input'));
    if (storage) storage.removeItem(kStorageKey);
    focusField(1);
  }

  function clearResults() {
    $('report').value = '';
    computes.length = 0;
    $('chart').replaceChildren();
    $('chart-figure').hidden = true;
    preparePrint();
  }

  // --- the profile chart --------------------------------------------------

  const kSvg = 'http://www.w3.org/2000/svg';
  const kChartHeight = 600;
  const kColours = {
    ink: '#1a1a1a', softInk: '#444444', band: '#e3e3e3', grid: '#d4d4d4', meanLine: '#555555',
    cutoffLine: '#a51c30', indexMarker: '#1f3a68', lowMarker: '#a51c30', bar: '#2b2b2b',
  };

  // Draws the engine's chart model as SVG: the unit space scaled to a
  // picture kChartHeight high and `aspect` times as wide.
  function chartSvg(chart) {
    const height = kChartHeight;
    const width = height * chart.aspect;
    const X = (u) => u * width;
    const Y = (u) => u * height;
    const svg = document.createElementNS(kSvg, 'svg');
    svg.setAttribute('xmlns', kSvg);
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('width', String(width));
    svg.setAttribute('height', String(height));
    svg.setAttribute('role', 'img');
    const title = document.createElementNS(kSvg, 'title');
    title.textContent = chart.title.text;
    const desc = document.createElementNS(kSvg, 'desc');
    desc.textContent = chart.description;
    svg.append(title, desc);
    const add = (name, attributes, parent = svg) => {
      const element = document.createElementNS(kSvg, name);
      for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
      parent.appendChild(element);
      return element;
    };
    const line = (x1, y1, x2, y2, colour, lineWidth, extra = {}) =>
      add('line', { x1, y1, x2, y2, stroke: colour, 'stroke-width': lineWidth, ...extra });
    const text = (t, colour, halo = false) => {
      if (!t.text) return;
      const size = Math.max(1, Math.round(Y(t.size)));
      const attributes = {
        x: X(t.x), y: Y(t.y), fill: colour, 'font-size': size, 'text-anchor': t.anchor,
        'dominant-baseline': 'central', 'font-family': 'Liberation Sans, DejaVu Sans, Arial, sans-serif',
      };
      if (t.bold) attributes['font-weight'] = 'bold';
      if (t.italic) attributes['font-style'] = 'italic';
      if (t.vertical) attributes.transform = `rotate(-90 ${X(t.x)} ${Y(t.y)})`;
      if (halo) Object.assign(attributes, { stroke: '#fff', 'stroke-width': size * 0.22, 'stroke-linejoin': 'round', 'paint-order': 'stroke' });
      add('text', attributes).textContent = t.text;
    };
    add('rect', { x: 0, y: 0, width, height, fill: '#fff' });
    const left = X(chart.plot.left);
    const right = X(chart.plot.right);
    add('rect', { x: left, y: Y(chart.bandTop), width: right - left, height: Y(chart.bandBottom) - Y(chart.bandTop), fill: kColours.band });
    for (const tick of chart.ticks) line(left, Y(tick.y), right, Y(tick.y), kColours.grid, 1);
    line(left, Y(chart.meanY), right, Y(chart.meanY), kColours.meanLine, 2);
    line(left, Y(chart.cutoffY), right, Y(chart.cutoffY), kColours.cutoffLine, 2.5, { 'stroke-dasharray': '12.5 7.5' });
    const last = chart.indexes[chart.indexes.length - 1].underHeading;
    line(X(chart.dividerX), Y(chart.plot.top), X(chart.dividerX), Y(last.y + last.size), kColours.meanLine, 1.5, { 'stroke-dasharray': '1.5 4.5' });
    // The axis.
    const tickLength = width * 0.006;
    line(left, Y(chart.plot.top), left, Y(chart.plot.bottom), kColours.ink, 1.5);
    line(left, Y(chart.plot.bottom), right, Y(chart.plot.bottom), kColours.ink, 1.5);
    for (const tick of chart.ticks) line(left - tickLength, Y(tick.y), left, Y(tick.y), kColours.ink, 1.5);
    for (const tick of chart.ticks) text(tick.label, kColours.ink);
    text(chart.axisTitle, kColours.ink);
    text(chart.meanLabel, kColours.meanLine);
    text(chart.cutoffLabel, kColours.cutoffLine);
    text(chart.title, kColours.ink);
    const capHalf = width * chart.capHalfWidth;
    const barEnd = (x, y, clipped, direction) => {
      if (!clipped) { line(x - capHalf, y, x + capHalf, y, kColours.bar, 2.5); return; }
      const depth = capHalf * 1.2 * direction;
      add('polyline', { points: `${x - capHalf},${y - depth} ${x},${y} ${x + capHalf},${y - depth}`, fill: 'none', stroke: kColours.bar, 'stroke-width': 2.5 });
    };
    for (const column of chart.indexes) {
      for (const heading of column.heading) text(heading, kColours.ink);
      text(column.underHeading, column.given ? kColours.softInk : kColours.meanLine);
      if (!column.given) continue;
      const x = X(column.x);
      line(x, Y(column.upperY), x, Y(column.lowerY), kColours.bar, 2.5);
      barEnd(x, Y(column.upperY), column.upperClipped, -1);
      barEnd(x, Y(column.lowerY), column.lowerClipped, 1);
    }
    // Points over every bar, so that no bar crosses a marker.
    const half = Y(chart.markerSize);
    for (const column of chart.indexes) {
      if (!column.given) continue;
      const cx = X(column.x);
      const cy = Y(column.y);
      const fill = column.marker === 'downTriangle' ? kColours.lowMarker : kColours.indexMarker;
      const marker = { stroke: '#fff', 'stroke-width': 1.5, fill };
      if (column.marker === 'circle') add('circle', { cx, cy, r: half, ...marker });
      else {
        const points = column.marker === 'diamond'
          ? [[0, -1.25], [1.25, 0], [0, 1.25], [-1.25, 0]]
          : [[-1.15, -0.8], [1.15, -0.8], [0, 1.2]];
        add('polygon', { points: points.map(([dx, dy]) => `${cx + dx * half},${cy + dy * half}`).join(' '), ...marker });
      }
      text(column.scoreLabel, kColours.ink, true);
    }
    for (const note of chart.note) text(note, kColours.softInk);
    return svg;
  }

  function showChart(chart) {
    $('chart').replaceChildren(chartSvg(chart));
    $('chart-figure').hidden = false;
  }

  function preparePrint() {
    const area = $('print-area');
    area.replaceChildren();
    for (const done of computes) {
      const page = document.createElement('div');
      page.className = 'print-report';
      const pre = document.createElement('pre');
      pre.textContent = done.lines.join('\n');
      page.append(pre, chartSvg(done.chart));
      area.appendChild(page);
    }
  }

  // --- files --------------------------------------------------------------

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function saveReport() {
    // Saved as the desktop saves its results: CR LF line ends, UTF-8.
    download(new Blob([$('report').value.replace(/\n/g, '\r\n')], { type: 'text/plain' }), 'results.txt');
  }

  function latestSvgText() {
    const svg = $('chart').querySelector('svg');
    return svg ? new XMLSerializer().serializeToString(svg) : null;
  }

  function saveSvg() {
    const text = latestSvgText();
    if (text) download(new Blob([text], { type: 'image/svg+xml' }), 'profile-chart.svg');
  }

  function savePng() {
    const text = latestSvgText();
    if (!text) return;
    const image = new Image();
    image.onload = () => {
      const scale = 2;
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth * scale;
      canvas.height = image.naturalHeight * scale;
      const context = canvas.getContext('2d');
      context.scale(scale, scale);
      context.drawImage(image, 0, 0);
      canvas.toBlob((png) => download(png, 'profile-chart.png'), 'image/png');
    };
    image.onerror = () => showError(new Error('The chart could not be drawn as a PNG image in this browser'));
    image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`;
  }

  // --- start --------------------------------------------------------------

  function wire() {
    $('compute').addEventListener('click', compute);
    $('clear-data').addEventListener('click', clearData);
    $('forget').addEventListener('click', () => {
      if (storage) storage.removeItem(kStorageKey);
      showMessage({ kind: 'information', text: 'The kept scores are forgotten: this browser no longer holds them.' });
    });
    $('save-report').addEventListener('click', saveReport);
    $('print').addEventListener('click', () => window.print());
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
      engine = await startEngine(module);
    } catch (error) {
      showFault(`Kelvane's engine could not start in this browser: ${error.message}`);
      return;
    }
    worksheet = call({ call: 'worksheet' });
    buildScoreFields();
    buildNotes();
    storage = openStorage();
    worker = startWorker(module);
    const restoreMessages = restoreScores();
    document.body.dataset.ready = String(Math.round(performance.now()));
    await showMessages(restoreMessages);
    focusOnOpen();
  }

  start().catch(showError);
})();
