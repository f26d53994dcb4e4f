// The profile chart: the engine's chart model drawn as SVG, the same
// picture as the desktop's.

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
