// The User's Notes box: its limit counted as the desktop counts it, text
// past the limit refused, the room left shown under the box.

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
