// The page's messages: the modal dialog that shows the desktop's messages one
// at a time, and the line above the worksheet that states what this browser
// cannot do. Every other script reaches elements through $.

const $ = (id) => document.getElementById(id);

function showFault(text) {
  const p = document.createElement('p');
  p.textContent = text;
  $('faults').appendChild(p);
}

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

// A reason quoted at the end of a message ends with one full stop, whether
// or not it brought its own (a browser's storage errors do).
function withFullStop(text) {
  return text.endsWith('.') ? text : `${text}.`;
}

function showError(error) {
  return showMessage({ kind: 'error', text: String(error && error.message ? error.message : error) });
}
