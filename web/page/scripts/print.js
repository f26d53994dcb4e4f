// Print and Save as PDF: every report in full with its chart, the desktop
// PDF's footer on every page.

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
    page.append(pre);
    if (done.chart) page.append(chartSvg(done.chart));
    area.appendChild(page);
  }
}
