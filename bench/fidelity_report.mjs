// Drift of generated pages in real browsers, with "Browser-Fit" on and off, in one run.
//
//   node bench/fidelity_report.mjs [BUILD_DIR] [SEED] [PAGES] [LAYOUTS]
//
// Writes the corpus (random layouts and the sample site) with the build's
// corvina_fidelity_corpus, measures every area in Chromium and Firefox ESR, and prints per
// browser and option the median and the worst of each page's worst area drift (the largest
// distance, in pixels, of an area's box edges from its designed rectangle, or of its text or
// radio/check control from the inside of that rectangle; a line of text may be as much wider
// than its area as the design lets it run past the area's edge), and the worst page.
// LAYOUTS ("1,2,3,4") writes every random layout in those placement layouts too, reported
// per layout.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const build = path.resolve(process.argv[2] || path.join(here, '..', 'build'));
const seed = process.argv[3] || '4242';
const pages = process.argv[4] || '30';
const layouts = process.argv[5] || '';
const textSpill = 5;  // the design's lines may run this far past their area's edge
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'corvina-fidelity-'));
const script = path.join(here, '..', 'tests', 'generate', 'fidelity', 'measure.mjs');
const modules = path.join(build, 'fidelity-npm', 'node_modules');

const corpus = spawnSync(path.join(build, 'tests', 'generate', 'corvina_fidelity_corpus'), [folder, seed, pages, ...(layouts ? [layouts] : [])], {
  env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8',
});
if (corpus.status !== 0) {
  console.error(corpus.stderr || 'cannot write the corpus');
  process.exit(1);
}
const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'manifest.json'), 'utf8'));
const designs = new Map(manifest.pages.map((p) => [p.name, p.areas]));

const drift = (box, a) => Math.max(Math.abs(box[0] - a.left), Math.abs(box[1] - a.top),
  Math.abs(box[0] + box[2] - a.right), Math.abs(box[1] + box[3] - a.bottom));
const outside = (box, a, spill = 0) => Math.max(0, a.left - box[0] - spill, a.top - box[1], box[0] + box[2] - a.right - spill,
  box[1] + box[3] - a.bottom);
const ownElement = (a) => [2, 3, 4].includes(a.kind) || (a.kind === 5 && a.sub !== 1 && a.sub !== 6);
const median = (v) => { const s = [...v].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const browsers = [['Chromium', 'chromium', ['/usr/bin/chromium']], ['Firefox ESR', 'firefox', ['/usr/bin/firefox-esr', '/usr/bin/firefox']]];
console.log(`corpus: ${manifest.pages.length} pages (seed ${seed}), drift in pixels: median / worst of each page's worst area`);
for (const [label, name, candidates] of browsers) {
  const exe = candidates.find((c) => fs.existsSync(c));
  const run = spawnSync('node', [script, '--browser', name, '--exe', exe || '', '--manifest', path.join(folder, 'manifest.json'),
    '--variant', 'off', '--variant', 'on', '--modules', modules], { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.status !== 0) {
    console.log(`${label}: not measured (${(run.stderr || '').trim().split('\n')[0]})`);
    continue;
  }
  const worst = { off: new Map(), on: new Map() };
  for (const line of run.stdout.trim().split('\n')) {
    const f = line.split(' ');
    const [variant, page, index] = [f[0], f[1], Number(f[2])];
    const v = f.slice(5).map(Number);
    const a = designs.get(page)[index];
    let d = v[4] >= 0 ? drift(v.slice(4, 8), a) : Infinity;
    if (ownElement(a) && v[2] > 0) d = Math.max(d, drift(v.slice(0, 4), a));
    // Text, and a radio button's or check box's control, must lie inside the area.
    const inner = a.kind === 1 ? v.slice(8, 12) : a.kind === 5 && !ownElement(a) ? v.slice(0, 4) : null;
    if (inner && inner[2] > 0) d = Math.max(d, outside(inner, a, a.kind === 1 ? textSpill : 0));
    worst[variant].set(page, Math.max(worst[variant].get(page) ?? 0, d));
  }
  const layoutOf = new Map(manifest.pages.map((p) => [p.name, p.layout ?? 0]));
  const groups = [...new Set(layoutOf.values())].sort();
  for (const group of groups) {
    for (const variant of ['off', 'on']) {
      const entries = [...worst[variant].entries()].filter(([name]) => layoutOf.get(name) === group);
      if (!entries.length) continue;
      const values = entries.map(([, d]) => d);
      const [worstPage, worstDrift] = entries.reduce((w, e) => (e[1] > w[1] ? e : w));
      const tag = groups.length > 1 ? ` layout ${group}` : '';
      console.log(`${label.padEnd(12)}${tag} Browser-Fit ${variant.padEnd(3)}  median ${median(values).toFixed(1).padStart(6)}  worst ${worstDrift.toFixed(1).padStart(6)} (${worstPage})`);
    }
  }
}
fs.rmSync(folder, { recursive: true, force: true });
