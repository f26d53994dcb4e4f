// The Repeat Assessment: the six Index scores of two occasions, the change
// method, the criterion and the retest data set (a file or typed text, read
// by the engine's reader); its Compute appends the REPEAT ASSESSMENT section
// to the results, as the desktop's window does. Its scores and data set are
// kept in this browser under the worksheet's choice.

const kRepeatScoresKey = 'kelvane.repeat.scores';
const kRetestDataKey = 'kelvane.repeat.data';
const kRetestDataNameKey = 'kelvane.repeat.dataName';
// The name the reader's messages give a data set typed into the page, where
// a file's would stand.
const kTypedDataSetName = 'typed into the page';
const repeatFields = [[], []]; // the first and second occasions' six fields
let retestData = null; // the data set read last: { name, text }

const kOccasionNames = ['First occasion', 'Second occasion'];

// Puts `element` in the occasions' grid at `row` and `column` (from 1).
function placeInGrid(element, row, column) {
  element.style.gridRow = String(row);
  element.style.gridColumn = String(column);
  $('occasions').appendChild(element);
}

// Sets `label`'s text, which may break after a slash: in the occasions'
// narrow column "Visuospatial/Constructional" was otherwise cut inside a
// word on a phone. The text itself is unchanged (<wbr> holds none).
function setCaptionBreakingAfterSlashes(label, caption) {
  caption.split(/(?<=\/)/).forEach((part, i) => {
    if (i > 0) label.appendChild(document.createElement('wbr'));
    label.appendChild(document.createTextNode(part));
  });
}

function buildRepeatAssessment() {
  worksheet.fields.forEach((captioned, i) => {
    const label = document.createElement('label');
    label.htmlFor = `txtFirst${i + 1}`;
    setCaptionBreakingAfterSlashes(label, captioned.caption);
    placeInGrid(label, i + 2, 1);
  });
  // The fields go in occasion by occasion, so that Tab goes down the first
  // occasion's six, then the second's, as on the desktop.
  ['txtFirst', 'txtSecond'].forEach((prefix, occasion) => {
    worksheet.fields.forEach((captioned, i) => {
      const input = document.createElement('input');
      input.id = `${prefix}${i + 1}`;
      input.setAttribute('aria-label', `${kOccasionNames[occasion]}, ${captioned.name}`);
      attachScoreChecks(input);
      placeInGrid(input, i + 2, occasion + 2);
      repeatFields[occasion].push(input);
    });
  });
  const criterion = $('repeat-criterion');
  worksheet.criterionCaptions.forEach((caption, row) => {
    const option = document.createElement('option');
    option.value = String(row);
    option.textContent = caption;
    criterion.appendChild(option);
  });
  criterion.value = '4';
  $('use-worksheet').addEventListener('click', useWorksheetScoresFirst);
  $('data-set-file').addEventListener('change', openDataSetFile);
  $('data-set-read').addEventListener('click', () => {
    const text = $('data-set-text');
    readDataSet({ name: kTypedDataSetName, text: text.value }).then((read) => { if (!read) text.focus(); });
  });
  $('repeat-compute').addEventListener('click', computeChange);
  showDataSet(null);
}

function showDataSet(provenance) {
  $('data-set-name').textContent = provenance
    ? provenance.name : 'None: the reliable change without practice adjustment needs none.';
  $('data-set-citation').textContent = provenance ? provenance.citation : '';
}

// The reader's verdict on a data set, { name, text } or, for a file too
// long to read, { name, size }: `refused` null with the set's name and
// citation, or the reader's one line.
function judgeDataSet(source) {
  if (source.text !== undefined && source.text.length > worksheet.retestDataLimit) {
    // Longer in UTF-16 units than the limit is longer in bytes too: refused
    // unsent, however long.
    source = { name: source.name, size: source.text.length };
  }
  return callOnHeap({ call: 'retestData', ...source });
}

// Makes the data set the current one when the reader takes it; one it
// refuses is said and changes nothing, as on the desktop.
async function readDataSet(source) {
  if (!engine) {
    await showError(new Error('Kelvane\'s engine is starting afresh; try again in a moment'));
    return false;
  }
  const verdict = judgeDataSet(source);
  if (verdict.refused !== null) {
    await showMessage({ kind: 'error', text: verdict.refused });
    return false;
  }
  retestData = { name: source.name, text: source.text };
  $('data-set-text').value = source.text;
  showDataSet(verdict);
  return true;
}

// A file over the reader's limit is refused unread, as the reader refuses
// it; one that is not text comes in with U+FFFD, which the reader refuses.
async function openDataSetFile(event) {
  const picker = event.currentTarget;
  const file = picker.files[0];
  if (!file) return;
  let read;
  try {
    const source = file.size > worksheet.retestDataLimit
      ? { name: file.name, size: file.size } : { name: file.name, text: await file.text() };
    read = await readDataSet(source);
  } catch (error) {
    await showError(error);
    read = false;
  }
  // A refused file is no longer shown as chosen.
  if (!read) picker.value = '';
  picker.focus();
}

function useWorksheetScoresFirst() {
  repeatFields[0].forEach((field, i) => setField(field, fields[i].value));
}

function repeatTexts() {
  return repeatFields.map((occasion) => occasion.map((field) => field.value));
}

async function computeChange() {
  if (computing) return;
  if (!engine) {
    showError(new Error('Kelvane\'s engine is starting afresh; press Compute again in a moment'));
    return;
  }
  for (const field of [...repeatFields[0], ...repeatFields[1]]) if (!settleField(field)) return;
  const [first, second] = repeatTexts();
  const request = {
    call: 'repeatAssessment', first, second, method: $('repeat-method').value,
    criterion: Number($('repeat-criterion').value), dataSet: retestData, decimalSeparator: decimalSeparator(),
  };
  // Kept before the Compute, as the desktop writes its scores file first.
  const kept = keepRepeatAssessment(first, second);
  setBusy(true);
  $('progress-text').textContent = 'Computing the change';
  let result;
  try {
    result = await computeRequest(request);
  } catch (error) {
    setBusy(false);
    await showError(error);
    return;
  }
  setBusy(false);
  await showMessages(kept.concat(result.messages));
  if (!result.completed) {
    if (result.focusedOccasion >= 1 && result.focusedField >= 1) {
      const field = repeatFields[result.focusedOccasion - 1][result.focusedField - 1];
      field.focus();
      field.select();
    }
    return;
  }
  appendSection(result.lines);
  document.body.dataset.repeatComputes = String(Number(document.body.dataset.repeatComputes || '0') + 1);
}

// --- kept in this browser ---

function keepRepeatAssessment(first, second) {
  if (!storage || !keepChosen()) return [];
  try {
    storage.setItem(kRepeatScoresKey, call({ call: 'repeatScoresText', first, second }).text);
    if (retestData) {
      storage.setItem(kRetestDataNameKey, retestData.name);
      storage.setItem(kRetestDataKey, retestData.text);
    }
    return [];
  } catch (error) {
    return [{ kind: 'warning', text: `Cannot keep the scores in this browser: ${withFullStop(error.message)}\r\r${worksheet.repeatScoresNotKept}` }];
  }
}

function forgetRepeatAssessment() {
  if (!storage) return;
  for (const key of [kRepeatScoresKey, kRetestDataKey, kRetestDataNameKey]) storage.removeItem(key);
}

// Puts the kept scores and data set back; what cannot be read (changed by
// hand, or by another program) is said once and forgotten, and the rest is
// put back all the same.
function restoreRepeatAssessment() {
  if (!storage) return [];
  const messages = [];
  const scores = storage.getItem(kRepeatScoresKey);
  if (scores !== null) {
    const restored = scores.length > kMaxKeptUnits ? { refused: 'they take more than 64 KiB' }
      : call({ call: 'restoreRepeatScores', text: scores });
    if (restored.refused === null) {
      restored.first.forEach((text, i) => setField(repeatFields[0][i], text));
      restored.second.forEach((text, i) => setField(repeatFields[1][i], text));
    } else {
      storage.removeItem(kRepeatScoresKey);
      messages.push({ kind: 'error', text: `Cannot read the kept repeat assessment scores: ${withFullStop(restored.refused)}` });
    }
  }
  const name = storage.getItem(kRetestDataNameKey);
  const text = storage.getItem(kRetestDataKey);
  if (name !== null || text !== null) {
    const verdict = name === null || text === null ? { refused: 'the kept data set is incomplete' }
      : judgeDataSet({ name, text });
    if (verdict.refused === null) {
      retestData = { name, text };
      $('data-set-text').value = text;
      showDataSet(verdict);
    } else {
      storage.removeItem(kRetestDataKey);
      storage.removeItem(kRetestDataNameKey);
      messages.push({ kind: 'error', text: `Cannot read the kept retest data set: ${withFullStop(verdict.refused)}` });
    }
  }
  return messages;
}
