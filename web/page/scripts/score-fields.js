// The worksheet's six score fields: every key, paste, drop and input
// method's text judged by the desktop's key filter and length limit, which
// the engine holds.

const fields = [];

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

// Makes `input` a score field: the worksheet's and the repeat assessment's
// take the same keys and lengths, as on the desktop.
function attachScoreChecks(input) {
  input.type = 'text';
  input.inputMode = 'decimal';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.dataset.accepted = '';
  input.addEventListener('keydown', onScoreKeyDown);
  input.addEventListener('beforeinput', onScoreBeforeInput);
  input.addEventListener('input', onScoreInput);
  input.addEventListener('compositionend', () => settleField(input));
  input.addEventListener('focus', () => input.select());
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
    input.setAttribute('aria-label', captioned.name);
    attachScoreChecks(input);
    row.append(label, input);
    box.appendChild(row);
    fields.push(input);
  });
}
