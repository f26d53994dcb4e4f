// The files the results are saved in: the report's text, the chart as SVG
// or PNG, and the reports as an OpenDocument text or one HTML page.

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
      if (!done.chart) {
        reports.push({ summary: done.summary, lines: done.lines, chart: null });
        continue;
      }
      const svg = chartSvg(done.chart);
      const drawn = await chartPng(new XMLSerializer().serializeToString(svg));
      reports.push({ summary: done.summary, lines: done.lines, chart: { png: await base64Of(drawn.png),
        width: drawn.width, height: drawn.height, description: done.chart.description } });
    }
    answer = callOnHeap({ call: 'document', format, reports });
  } catch (error) {
    await showError(error);
    return;
  }
  const bytes = Uint8Array.from(atob(answer.document), (c) => c.charCodeAt(0));
  const type = format === 'odt' ? 'application/vnd.oasis.opendocument.text' : 'text/html';
  download(new Blob([bytes], { type }), `results.${format}`);
  unsaved = false; // the reports are in a file, as after the desktop's Save as Document
}
