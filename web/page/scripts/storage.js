// The scores kept in this browser for the next visit, as the desktop keeps
// its data file: only when the user chose it, in the data file's own text,
// and a kept text that cannot be read is said once and forgotten.

const kStorageKey = 'kelvane.scores';
const kKeepChoiceKey = 'kelvane.keep'; // '1' once the user chose to keep the scores here
// The desktop reads a data file of at most 64 KiB; kept scores longer
// than that are refused unread, as the desktop refuses such a file.
const kMaxKeptUnits = 64 * 1024;
let storage = null;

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
  return [{ kind: 'error', text: `Cannot read the kept scores: ${withFullStop(refused)}` }];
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
        showMessage({ kind: 'warning', text: `Cannot keep the scores in this browser: ${withFullStop(error.message)}` });
      }
    } else {
      storage.removeItem(kKeepChoiceKey);
      forgetScores();
      forgetRepeatAssessment();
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
    return [{ kind: 'warning', text: `Cannot keep the scores in this browser: ${withFullStop(error.message)}\r\r${worksheet.scoresNotKept}` }];
  }
}
