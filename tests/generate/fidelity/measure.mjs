// Opens the pages of a corpus manifest in a real browser and prints, for every area cell,
// the box of the area's element, of its cell and of its text, in page pixels.
//
//   node measure.mjs --browser chromium|firefox --exe PATH --manifest FILE [--variant on|off]...
//                    [--modules DIR] [--probe-css FILE] [--probe-doctype]
//
// Output, one line per area: variant page index kind subkind element(x y w h) cell(x y w h)
// text(x y w h), and for a text area the number of its lines and each line's box (x y w h);
// a box that does not exist is "-1 -1 -1 -1".  Exit status 77: the browser
// cannot be started (the caller skips), 1: a page could not be measured.

import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { createRequire } from 'node:module';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const options = (name) => args.flatMap((a, i) => (a === name && i + 1 < args.length ? [args[i + 1]] : []));

const browserName = option('--browser', 'chromium');
const exe = option('--exe', '');
const manifestFile = option('--manifest', '');
const variants = options('--variant').length ? options('--variant') : ['on'];
const modules = option('--modules', path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules'));
const probeCss = option('--probe-css', '');
const probeDoctype = args.includes('--probe-doctype');

const require = createRequire(path.join(modules, 'x.js'));
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.error(`puppeteer-core is not installed in ${modules}`);
  process.exit(77);
}

// The measuring runs inside the page: band tables are the tables outside any cell; the
// area cells are their cells with content, in document order.  Boxes are given in design
// pixels: a placement layout moves the page as a whole (to the left, the centre or the right
// of the window) or stretches its columns to the window's width, and that is taken back
// first, so that every box compares with its designed rectangle.  A picture, rule or control
// of a stretched page keeps its size, centred on its stretched cell.
function measurePage(areas, placement, fit) {
  const body = document.body.getBoundingClientRect();
  const width = fit ? placement.widthOn : placement.widthOff;
  const origin = placement.shift + 9;  // the design x of the band tables' left edge
  let left = body.left, scale = 1;
  if (placement.layout === 2) left = body.left + (body.width - width) / 2;
  else if (placement.layout === 3) left = body.left + body.width - width;
  else if (placement.layout === 4) scale = body.width / width;
  const toDesign = (x) => (x - left) / scale + origin;
  const rounded = (b) => b.map((v) => Math.round(v * 100) / 100);
  const box = (r, centred) => {
    if (!r) return [-1, -1, -1, -1];
    const x = r.left + scrollX, y = r.top + scrollY;
    if (placement.layout === 0) return rounded([x, y, r.width, r.height]);
    if (centred) return rounded([toDesign(x + r.width / 2) - r.width / 2, y, r.width, r.height]);
    return rounded([toDesign(x), y, r.width / scale, r.height]);
  };
  const bands = [...document.querySelectorAll('table')].filter((t) => !t.parentElement.closest('td'));
  const cells = [];
  for (const t of bands) for (const row of t.rows) for (const td of row.cells) if (td.childNodes.length > 0) cells.push(td);
  const textBox = (td) => {
    // Only the text itself: the boxes of elements around it (effect tables) are not text.
    const range = document.createRange();
    const walker = document.createTreeWalker(td, NodeFilter.SHOW_TEXT);
    let l = Infinity, t = Infinity, r = -Infinity, b = -Infinity;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.data.trim()) continue;
      range.selectNodeContents(node);
      for (const q of range.getClientRects()) {
        if (q.width <= 0 || q.height <= 0) continue;
        l = Math.min(l, q.left); t = Math.min(t, q.top); r = Math.max(r, q.right); b = Math.max(b, q.bottom);
      }
    }
    return l === Infinity ? null : { left: l, top: t, width: r - l, height: b - t };
  };
  // The lines of the text, top to bottom: boxes of text that overlap vertically share a line.
  const lineBoxes = (td) => {
    const range = document.createRange();
    const walker = document.createTreeWalker(td, NodeFilter.SHOW_TEXT);
    const rects = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.data.trim()) continue;
      range.selectNodeContents(node);
      for (const q of range.getClientRects()) if (q.width > 0 && q.height > 0) rects.push(q);
    }
    rects.sort((p, q) => p.top - q.top);
    const lines = [];
    for (const q of rects) {
      const last = lines[lines.length - 1];
      if (last && q.top < last.bottom - 1) {
        last.left = Math.min(last.left, q.left); last.right = Math.max(last.right, q.right);
        last.bottom = Math.max(last.bottom, q.bottom);
      } else {
        lines.push({ left: q.left, right: q.right, top: q.top, bottom: q.bottom });
      }
    }
    return lines.map((q) => ({ left: q.left, top: q.top, width: q.right - q.left, height: q.bottom - q.top }));
  };
  return areas.map((a, i) => {
    const td = cells[i];
    if (!td) return { cell: box(null), element: box(null), text: box(null), lines: [] };
    let element = null;
    if (a.kind === 2) element = td.querySelector('img');
    else if (a.kind === 3) element = td.querySelector('hr');
    else if (a.kind === 4) element = td.querySelector('embed');
    else if (a.kind === 5) element = td.querySelector('input, select, textarea');
    return {
      cell: box(td.getBoundingClientRect()),
      element: box(element && element.getBoundingClientRect(), true),
      text: box(a.kind === 1 ? textBox(td) : null),
      lines: a.kind === 1 ? lineBoxes(td).map((q) => box(q)) : [],
    };
  });
}

async function launch() {
  const common = { executablePath: exe, headless: true, protocolTimeout: 60000 };
  if (browserName === 'firefox')
    return puppeteer.launch({ ...common, browser: 'firefox', extraPrefsFirefox: { 'media.autoplay.default': 5 } });
  return puppeteer.launch({ ...common, browser: 'chrome', args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--autoplay-policy=user-gesture-required'] });
}

function probeFile(file) {
  let html = fs.readFileSync(file, 'latin1');
  if (probeCss) html = html.replace('</HEAD>', `<STYLE>${fs.readFileSync(probeCss, 'latin1')}</STYLE></HEAD>`);
  if (probeDoctype) html = '<!DOCTYPE html>\n' + html;
  const out = file.replace(/\.htm$/, '.probe.htm');
  fs.writeFileSync(out, html, 'latin1');
  return out;
}

const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
const folder = path.dirname(path.resolve(manifestFile));
let browser;
try {
  if (!exe || !fs.existsSync(exe)) throw new Error(`no browser at "${exe}"`);
  browser = await launch();
} catch (e) {
  console.error(`${browserName} cannot be started: ${e.message.split('\n')[0]}`);
  process.exit(77);
}
let status = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 1000 });
  for (const variant of variants) {
    for (const p of manifest.pages) {
      let file = path.join(folder, p[variant]);
      if (probeCss || probeDoctype) file = probeFile(file);
      try {
        await page.goto('file://' + file, { waitUntil: 'load', timeout: 30000 });
        const placement = { layout: p.layout ?? 0, shift: p.shift ?? 0, widthOn: p.widthOn ?? 0, widthOff: p.widthOff ?? 0 };
        const boxes = await page.evaluate(measurePage, p.areas, placement, variant === 'on');
        boxes.forEach((b, i) => {
          const a = p.areas[i];
          console.log([variant, p.name, i, a.kind, a.sub, ...b.element, ...b.cell, ...b.text, b.lines.length,
            ...b.lines.flat()].join(' '));
        });
      } catch (e) {
        console.error(`${p.name} (${variant}): ${e.message.split('\n')[0]}`);
        status = 1;
      }
    }
  }
} finally {
  await browser.close();
}
process.exit(status);
