// The worksheet and results of Kelvane in a browser. Every rule (the key
// filter, the length limit, the notes limit, the kept scores' text, the
// Compute with its messages, report and chart) comes from the engine, the
// same C++ core as the desktop's, compiled to WebAssembly; this script only
// wires the page's controls to it, as the desktop's windows do.
'use strict';
(() => {
  const kStorageKey = 'kelvane.scores';
  const kKeepChoiceKey = 'kelvane.keep'; // '1' once the user chose to keep the scores here
  // The desktop reads a data file of at most 64 KiB; kept scores longer
  // than that are refused unread, as the desktop refuses such a file.
  const kMaxKeptUnits = 64 * 1024;
  const $ = (id) => document.getElementById(id);
  const fields = [];
  const computes = []; // the completed Computes shown: { lines, chart, summary }
  let worksheet = null; // the engine's captions and limits
  let engine = null; // the engine on the page's own thread, for the checks while typing
  let engineModule = null; // the compiled module, from which a failed engine is started afresh
  let worker = null;
  let computing = false;
  let streamState = null; // null: the stream's start state; then where the last Compute left it
  let storage = null;
  let unsaved = false; // a report was added since the last Save report

  function showFault(text) {
    const p = document.createElement('p');
    p.textContent = text;
    $('faults').appendChild(p);
  }

  // --- the engine ---------------------------------------------------------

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

  // A request that carries pictures (the document's charts), too long for
  // the engine's stack: its text goes to the engine's heap instead.
  function callWithPictures(request) {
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

  // The byte the desktop's filter sees for a typed character: the character
  // itself in ASCII, the first byte of its UTF-8 form beyond it.
  function typedByte(character) {
    return new TextEncoder().encode(character)[0];
  }

  // Shows the messages of a check, then gives the field back its focus with
  // `selection` (null: the whole text selected).
  function showFieldMessages(field, messages, selection = null) {
    return showMessages(messages).then(() => {
      field.focus();
      if (selection) field.setSelectionRange(selection[0], selection[1]);
      else field.select();
    });
  }

  // Runs the desktop's filter on one typed key. Returns the character the
  // field takes (the key's own, or a full stop for a comma), or null for a
  // refused key, whose message is shown.
  function filterTyped(field, byte) {
    const check = call({ call: 'key', key: byte });
    if (check.insert !== 0) return String.fromCharCode(check.insert);
    showFieldMessages(field, check.messages, [field.selectionStart, field.selectionEnd]);
    return null;
  }

  // The one check of a score field's text, whatever brought the text in
  // (typed keys, an input method, a drop, the kept scores): each character
  // as the key filter judges it, then the six-character limit, as typing
  // the same text would. A refused text puts back what the field last held;
  // a long one keeps its first six characters with the desktop's message.
  function settleField(field) {
    if (field.value === field.dataset.accepted) return true;
    if (!engine) {
      field.value = field.dataset.accepted;
      return false;
    }
    const check = call({ call: 'enter', text: field.value });
    if (check.refused) {
      const selection = [field.selectionStart, field.selectionEnd];
      field.value = field.dataset.accepted;
      showFieldMessages(field, check.messages, selection);
      return false;
    }
    field.dataset.accepted = check.text;
    if (check.text !== field.value) {
      field.value = check.text;
      field.select();
      showFieldMessages(field, check.messages);
    }
    return true;
  }

  function setField(field, text) {
    field.value = text;
    field.dataset.accepted = text;
  }

  function onScoreKeyDown(event) {
    const field = event.currentTarget;
    if (event.isComposing) return;
    const control = event.ctrlKey;
    const alt = event.altKey || event.metaKey;
    // Ctrl with a letter types the control character the desktop's filter
    // judges, as on the desktop (Ctrl+V, for one, pastes nothing past it).
    const letter = control && !alt && /^[a-z]$/i.test(event.key);
    if (!letter && (control !== alt || event.key.length === 0 || [...event.key].length !== 1)) return;
    if (!engine) {
      event.preventDefault();
      return;
    }
    const byte = letter ? event.key.toUpperCase().charCodeAt(0) - 64 : typedByte(event.key);
    const insert = filterTyped(field, byte);
    if (insert === null) event.preventDefault();
    else if (!letter && insert !== event.key) {
      event.preventDefault();
      field.setRangeText(insert, field.selectionStart, field.selectionEnd, 'end');
      settleField(field);
    }
  }

  // Text that comes in without a key press of its own (a phone's keyboard,
  // an input method's commit, a drop) is checked whole by settleField once
  // it is in; a paste is judged as the Ctrl+V that pastes on the desktop.
  function onScoreBeforeInput(event) {
    const field = event.currentTarget;
    if (event.inputType === 'insertFromPaste') {
      event.preventDefault();
      if (engine) filterTyped(field, 22); // what Ctrl+V types
    } else if (!engine && event.inputType.startsWith('insert') && event.cancelable) {
      event.preventDefault();
    }
  }

  // An input method's text comes in while it is composed, which cannot be
  // refused without breaking the composition: it is checked when it ends.
  function onScoreInput(event) {
    if (!event.isComposing) settleField(event.currentTarget);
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
      input.dataset.accepted = '';
      input.addEventListener('keydown', onScoreKeyDown);
      input.addEventListener('beforeinput', onScoreBeforeInput);
      input.addEventListener('input', onScoreInput);
      input.addEventListener('compositionend', () => settleField(input));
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

  // Whether the box may hold `text`. The engine counts every UTF-16 unit as
  // at least one, so text of more units than the limit is refused unasked:
  // however long it is, it never reaches the engine.
  function notesFit(text) {
    return text.length <= worksheet.notesLimit && notesLength(text) <= worksheet.notesLimit;
  }

  function showNotesRefused(notes) {
    showMessage({ kind: 'warning', text: `The notes hold at most ${worksheet.notesLimit} characters: `
      + 'the text that would have made them longer was not put in.' }).then(() => notes.focus());
  }

  function showNotesRoom() {
    if (!engine) return;
    const used = notesLength($('notes').value);
    $('notes-room').textContent = `${used} of ${worksheet.notesLimit} characters`;
  }

  function buildNotes() {
    const notes = $('notes');
    $('notes-label').textContent = worksheet.notesCaption;
    notes.setAttribute('aria-label', worksheet.notesName);
    let accepted = notes.value;
    notes.addEventListener('beforeinput', (event) => {
      // Text an input method composes cannot be refused (its events cannot
      // be cancelled): the input event takes it back.
      if (!event.inputType.startsWith('insert') || !event.cancelable) return;
      const inserted = event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph'
        ? '\n' : (event.data ?? (event.dataTransfer ? event.dataTransfer.getData('text/plain') : ''));
      const after = notes.value.slice(0, notes.selectionStart) + inserted.replace(/\r\n?/g, '\n')
        + notes.value.slice(notes.selectionEnd);
      if (engine && notesFit(after)) return;
      event.preventDefault();
      // A key at the limit is refused silently, as the desktop's box refuses
      // it; longer text (a paste, a drop, an input method's) is said.
      if (inserted.length > 1) showNotesRefused(notes);
    });
    notes.addEventListener('input', (event) => {
      // What came in past the check (an input method's text) is taken back
      // once composed.
      if (event.isComposing) return;
      if (!engine || !notesFit(notes.value)) {
        notes.value = accepted;
        showNotesRefused(notes);
      }
      accepted = notes.value;
      showNotesRoom();
    });
    notes.addEventListener('compositionend', () => notes.dispatchEvent(new Event('input')));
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
  // filled all the same). Such a text is forgotten, so that the message
  // comes once, not at every opening.
  function restoreScores() {
    if (!storage) return [];
    const kept = storage.getItem(kStorageKey);
    if (kept === null) return [];
    let refused;
    if (kept.length > kMaxKeptUnits) {
      refused = 'they take more than 64 KiB';
    } else {
      const restored = call({ call: 'restore', text: kept });
      restored.fields.forEach((text, i) => { if (text !== null) setField(fields[i], text); });
      refused = restored.refused;
    }
    if (refused === null) return [];
    forgetScores();
    return [{ kind: 'error', text: `Cannot read the kept scores: ${refused}.` }];
  }

  function forgetScores() {
    if (storage) storage.removeItem(kStorageKey);
  }

  function keepChosen() {
    return $('keep').checked;
  }

  // Keeping the scores is the user's choice, remembered in this browser;
  // turning it off forgets what was kept.
  function buildKeepChoice() {
    const keep = $('keep');
    keep.checked = storage !== null && storage.getItem(kKeepChoiceKey) === '1';
    keep.disabled = storage === null;
    keep.addEventListener('change', () => {
      if (!storage) return;
      if (keep.checked) {
        try {
          storage.setItem(kKeepChoiceKey, '1');
        } catch (error) {
          keep.checked = false;
          showMessage({ kind: 'warning', text: `Cannot keep the scores in this browser: ${error.message}.` });
        }
      } else {
        storage.removeItem(kKeepChoiceKey);
        forgetScores();
      }
    });
  }

  // Keeps the scores for the next visit, as the desktop keeps its data file.
  // Storage found off when the page opened was said then, in the line that
  // stays above the worksheet; only a write that fails now is a message.
  function keepScores(texts) {
    if (!storage || !keepChosen()) return [];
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
    document.body.dataset.computes = String(computes.length);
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

  // The footer of every printed page, as the desktop's PDF has it: the
  // version, the day, the page number and count. The page's own style
  // sheet takes the rule (its policy lets no new style element in).
  let footerRule = -1;
  function setPrintFooter() {
    const sheet = document.styleSheets[0];
    if (footerRule >= 0) sheet.deleteRule(footerRule);
    const now = new Date();
    const day = [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
    const footer = `Kelvane ${worksheet ? worksheet.version : ''} \u00b7 ${day} \u00b7 Page `;
    footerRule = sheet.insertRule(`@page { @bottom-center { content: ${JSON.stringify(footer)} counter(page) " of " counter(pages); `
      + 'font: 8pt "Liberation Sans", "DejaVu Sans", Arial, sans-serif; } }', sheet.cssRules.length);
  }

  // Save as PDF is the browser's print window, whose printers include
  // "Save as PDF"; the title names the file it suggests.
  function saveAsPdf() {
    const title = document.title;
    document.title = 'Kelvane report';
    window.addEventListener('afterprint', () => { document.title = title; }, { once: true });
    window.print();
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
    unsaved = false;
  }

  function latestSvgText() {
    const svg = $('chart').querySelector('svg');
    return svg ? new XMLSerializer().serializeToString(svg) : null;
  }

  function saveSvg() {
    const text = latestSvgText();
    if (text) download(new Blob([text], { type: 'image/svg+xml' }), 'profile-chart.svg');
  }

  // The chart drawn as a PNG image, twice its size for sharp print.
  function chartPng(svgText) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const scale = 2;
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth * scale;
        canvas.height = image.naturalHeight * scale;
        const context = canvas.getContext('2d');
        context.scale(scale, scale);
        context.drawImage(image, 0, 0);
        canvas.toBlob((png) => (png ? resolve({ png, width: canvas.width, height: canvas.height })
          : reject(new Error('The chart could not be drawn as a PNG image in this browser'))), 'image/png');
      };
      image.onerror = () => reject(new Error('The chart could not be drawn as a PNG image in this browser'));
      image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svgText)}`;
    });
  }

  function savePng() {
    const text = latestSvgText();
    if (!text) return;
    chartPng(text).then(({ png }) => download(png, 'profile-chart.png'), showError);
  }

  async function base64Of(blob) {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = '';
    for (let k = 0; k < bytes.length; k += 0x8000) binary += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    return btoa(binary);
  }

  // The reports as the desktop's Save as Document writes them: an
  // OpenDocument text or one HTML page, each report after the summaries
  // followed by its chart.
  async function saveDocument(format) {
    if (computes.length === 0) {
      await showMessage({ kind: 'information', text: 'There are no reports to save: press Compute first.' });
      return;
    }
    let answer;
    try {
      const reports = [];
      for (const done of computes) {
        const svg = chartSvg(done.chart);
        const drawn = await chartPng(new XMLSerializer().serializeToString(svg));
        reports.push({ summary: done.summary, lines: done.lines, chart: { png: await base64Of(drawn.png),
          width: drawn.width, height: drawn.height, description: done.chart.description } });
      }
      answer = callWithPictures({ call: 'document', format, reports });
    } catch (error) {
      await showError(error);
      return;
    }
    const bytes = Uint8Array.from(atob(answer.document), (c) => c.charCodeAt(0));
    const type = format === 'odt' ? 'application/vnd.oasis.opendocument.text' : 'text/html';
    download(new Blob([bytes], { type }), `results.${format}`);
    unsaved = false; // the reports are in a file, as after the desktop's Save as Document
  }

  // --- start --------------------------------------------------------------

  function wire() {
    $('compute').addEventListener('click', compute);
    $('clear-data').addEventListener('click', clearData);
    $('forget').addEventListener('click', () => {
      forgetScores();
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
    storage = openStorage();
    buildKeepChoice();
    worker = startWorker(module);
    const restoreMessages = restoreScores();
    document.body.dataset.ready = String(Math.round(performance.now()));
    await showMessages(restoreMessages);
    focusOnOpen();
  }

  start().catch(showError);
})();
