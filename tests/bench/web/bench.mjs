// Measures the web page beside a minimal emscripten SDL page that shows one
// picture and beside a blank page, in one run: the transfer size of each file,
// navigation to the first frame, idle CPU, a key press to its frame, memory;
// navigation to the title's frame in each engine, Chromium, Firefox and WebKit;
// and a first visit on Lighthouse's phone, its slow network and processor applied.
// Prints the figures as Markdown.
//   node tests/bench/web/bench.mjs BUILD-WEB [RUNS] [IDLE-SECONDS]
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ENGINES, openBrowser, pageScriptsFor } from '../../web/engines.mjs';
import { LIGHTHOUSE_PHONE, launch, lighthouseReport } from '../../web/support.mjs';
import { startServer } from '../../../tools/web_server.mjs';

const [build, runsArg, idleArg] = process.argv.slice(2);
if (!build) {
  console.error('usage: node tests/bench/web/bench.mjs BUILD-WEB [RUNS] [IDLE-SECONDS]');
  process.exit(2);
}
const RUNS = Number(runsArg || 15);
const ROOT_OF_TREE = new URL('../../..', import.meta.url).pathname;
const IDLE = Number(idleArg || 10);
const PAGES = {
  tessel: join(build, 'web'),
  minimal: join(build, 'bench', 'minimal'),
  blank: new URL('.', import.meta.url).pathname,
};
const ENTRY = {tessel: '', minimal: '', blank: 'blank.html'};

async function lighthouseRuns(times) {
  const server = await startServer(PAGES.tessel, 0, {gzip: true});
  try {
    const audits = [];
    for (let run = 0; run < times; run++) {
      const lhr = await lighthouseReport(server.url, ['performance']);
      audits.push({score: lhr.categories.performance.score, fcp: lhr.audits['first-contentful-paint'].numericValue,
                   lcp: lhr.audits['largest-contentful-paint'].numericValue,
                   tbt: lhr.audits['total-blocking-time'].numericValue});
    }
    return audits;
  } finally {
    await server.close();
  }
}

const median = (values) => {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

function sizes(folder) {
  return readdirSync(folder).filter((name) => statSync(join(folder, name)).isFile()).sort().map((name) => {
    const bytes = readFileSync(join(folder, name));
    return {name, raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
  });
}

// Every animation frame from the start, a signature of 16 pixels of the canvas
// and the frame's time since navigation; and each key press as it reaches the page.
const FRAME_RECORDER = `(() => {
  window.frameLog = [];
  new MutationObserver(() => {
    if (document.body && document.body.getAttribute('data-game') === 'reading' && !window.tesselReadingAt)
      window.tesselReadingAt = performance.now();
  }).observe(document, {subtree: true, attributeFilter: ['data-game']});
  window.addEventListener('keydown', () => window.frameLog.push(['key', performance.now()]), true);
  const points = [];
  for (let k = 0; k < 16; k++) points.push([20 + 19 * k, 15 + 14 * k]);
  const step = (time) => {
    const canvas = document.getElementById('canvas');
    if (canvas && canvas.width === 320) {
      const context = canvas.getContext('2d', {willReadFrequently: true});
      const data = context.getImageData(0, 0, 320, 240).data;
      window.frameLog.push([time, points.map(([x, y]) => data.slice((y * 320 + x) * 4, (y * 320 + x) * 4 + 4).join(',')).join(' ')]);
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
})();`;

// When the canvas first showed what it settled on, in the page's own time: of a
// playwright page or a tab of any engine's.
async function settledFrame(page) {
  await new Promise((done) => setTimeout(done, 1500));
  const log = await page.evaluate(() => window.frameLog);
  const settled = log[log.length - 1][1];
  return log.find(([, signature]) => signature === settled)[0];
}

// A first visit in a fresh context, then a repeat visit in the same one: for
// the game's page served by its service worker once that has taken over, for
// the minimal page (which has none) from the browser's cache.
async function firstFrames(browser, url) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  await context.addInitScript(FRAME_RECORDER);
  const page = await context.newPage();
  await page.goto(url);
  const first = await settledFrame(page);
  await page.evaluate(async () => {
    if (!('serviceWorker' in navigator) || !(await navigator.serviceWorker.getRegistration())) return;
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
  await page.reload();
  const repeat = await settledFrame(page);
  await context.close();
  return {first, repeat};
}

// First visits to the game's page in one engine, each in a fresh tab at an
// address of its own (so with nothing in the browser's cache): its title's frame.
async function titleFrames(engine, runs) {
  const browser = await openBrowser(engine);
  const times = [];
  try {
    for (let run = 0; run < runs; run++) {
      const server = await startServer(PAGES.tessel, 0, {inject: [...pageScriptsFor(engine), FRAME_RECORDER]});
      const tab = await browser.newTab({width: 1280, height: 720});
      try {
        await tab.goto(server.url);
        times.push(await settledFrame(tab));
      } finally {
        await tab.close();
        await server.close();
      }
    }
  } finally {
    await browser.close();
  }
  return times;
}

// First visits on Lighthouse's phone with its network and processor applied
// to the browser itself (its 'devtools' throttling), the page served with gzip:
// navigation to the page's first paint with content, to the title's frame, to
// the game reading its input (the body's data-game), and to the game's pictures
// and font all in (the data file's last byte).
async function phoneVisits(folder, runs) {
  const {network: phone, screen} = LIGHTHOUSE_PHONE;
  const server = await startServer(folder, 0, {gzip: true});
  const browser = await launch();
  const visits = [];
  try {
    for (let run = 0; run < runs; run++) {
      const context = await browser.newContext({viewport: {width: screen.width, height: screen.height},
                                                deviceScaleFactor: screen.deviceScaleFactor, isMobile: true, hasTouch: true});
      await context.addInitScript(FRAME_RECORDER);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: phone.requestLatencyMs,
        downloadThroughput: phone.downloadThroughputKbps * 1024 / 8, uploadThroughput: phone.uploadThroughputKbps * 1024 / 8});
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: phone.cpuSlowdownMultiplier});
      await page.goto(server.url);
      await page.waitForFunction(() => window.tesselReadingAt, null, {timeout: 60000});
      const title = await settledFrame(page);
      await page.waitForFunction(() => performance.getEntriesByType('resource').some((entry) => entry.name.endsWith('/tessel.data')),
                                 null, {timeout: 60000});
      visits.push(await page.evaluate((titleAt) => ({
        paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
        title: titleAt,
        reading: window.tesselReadingAt,
        data: performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/tessel.data')).responseEnd,
      }), title));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return visits;
}

// The renderer's CPU time while the page sits idle, its resident memory and JS heap.
async function idle(url, settle = 2000) {
  const browser = await launch();
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 720}});
    await page.goto(url);
    await page.waitForTimeout(settle);
    const cdp = await browser.newBrowserCDPSession();
    const renderer = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo
      .filter((process) => process.type === 'renderer');
    const before = await renderer();
    await page.waitForTimeout(IDLE * 1000);
    const after = await renderer();
    const cpu = after.reduce((sum, p) => sum + p.cpuTime, 0) - before.reduce((sum, p) => sum + p.cpuTime, 0);
    const rss = after.reduce((sum, p) => {
      const status = readFileSync(`/proc/${p.id}/status`, 'utf8');
      return sum + Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024;
    }, 0);
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const metrics = Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    return {cpu: cpu / IDLE, rss, heap: metrics.JSHeapUsedSize};
  } finally {
    await browser.close();
  }
}

// Animation frames from each arrow key's arrival until the canvas shows the
// move: 1 when the first frame after it does.
async function keyToFrame(browser, url, presses = 20) {
  const page = await browser.newPage({viewport: {width: 1280, height: 720}});
  await page.addInitScript(FRAME_RECORDER);
  await page.goto(url);
  await page.waitForTimeout(1000);
  await page.keyboard.press('x');
  await page.waitForTimeout(500);
  const frames = [];
  for (let k = 0; k < presses; k++) {
    const key = k % 2 ? 'ArrowUp' : 'ArrowDown';
    const before = await page.evaluate(() => window.frameLog.length);
    await page.keyboard.press(key);
    await page.waitForTimeout(200);
    const log = (await page.evaluate(() => window.frameLog)).slice(before - 1);
    const arrival = log.findIndex(([kind]) => kind === 'key');
    const shown = log[0][1];
    const after = log.slice(arrival + 1).filter(([kind]) => kind !== 'key');
    const changed = after.findIndex(([, signature]) => signature !== shown);
    frames.push(changed < 0 ? Infinity : changed + 1);
  }
  await page.close();
  return frames;
}

const servers = {};
for (const [name, folder] of Object.entries(PAGES)) servers[name] = await startServer(folder);
const url = (name) => servers[name].url + ENTRY[name];
try {
  const out = [];
  const commit = spawnSync('git', ['-C', ROOT_OF_TREE, 'describe', '--always', '--dirty'], {encoding: 'utf8'}).stdout.trim() || '?';
  out.push(`Run on ${new Date().toISOString().slice(0, 10)} at commit ${commit} by \`scripts/bench --web\`.`, '');
  out.push('### Transfer size of each file', '', '| page | file | raw | gzip -9 |', '|---|---|---|---|');
  for (const name of ['tessel', 'minimal']) {
    let raw = 0;
    let gzip = 0;
    for (const file of sizes(PAGES[name])) {
      out.push(`| ${name} | ${file.name} | ${kib(file.raw)} | ${kib(file.gzip)} |`);
      raw += file.raw;
      gzip += file.gzip;
    }
    out.push(`| ${name} | **all** | **${kib(raw)}** | **${kib(gzip)}** |`);
  }

  const browser = await launch();
  const times = {first: {tessel: [], minimal: []}, repeat: {tessel: [], minimal: []}};
  for (let run = 0; run < RUNS; run++) {
    for (const name of ['tessel', 'minimal']) {
      const {first, repeat} = await firstFrames(browser, url(name));
      times.first[name].push(first);
      times.repeat[name].push(repeat);
    }
  }
  const latency = await keyToFrame(browser, url('tessel'));
  await browser.close();
  for (const [visit, label] of [['first', 'first visits, cold'], ['repeat', 'repeat visits, the game from its service worker']]) {
    const seen = times[visit];
    out.push('', `### Navigation to the first frame: ${label} (${RUNS} each, interleaved; to the animation frame)`, '',
             '| page | median | fastest | slowest |', '|---|---|---|---|');
    for (const name of ['tessel', 'minimal'])
      out.push(`| ${name} | ${median(seen[name]).toFixed(0)} ms | ${Math.min(...seen[name]).toFixed(0)} ms | ${Math.max(...seen[name]).toFixed(0)} ms |`);
    out.push('', `tessel / minimal: ${(median(seen.tessel) / median(seen.minimal)).toFixed(2)}×`);
  }

  out.push('', `### Navigation to the title's frame in each engine (first visits, ${RUNS} each; to the animation frame)`, '',
           '| engine | median | fastest | slowest |', '|---|---|---|---|');
  for (const engine of ENGINES) {
    const seen = await titleFrames(engine, RUNS);
    out.push(`| ${engine} | ${median(seen).toFixed(0)} ms | ${Math.min(...seen).toFixed(0)} ms | ${Math.max(...seen).toFixed(0)} ms |`);
  }

  const phone = await phoneVisits(PAGES.tessel, Math.min(RUNS, 5));
  const ms = (key) => `${median(phone.map((visit) => visit[key])).toFixed(0)} ms`;
  out.push('', `### First visits on Lighthouse's phone, its network and processor applied to Chromium (${phone.length}, served with gzip; medians)`, '',
           '| first paint with content | the title\'s frame | the game reading its input | the game\'s pictures in |', '|---|---|---|---|',
           `| ${ms('paint')} | ${ms('title')} | ${ms('reading')} | ${ms('data')} |`);

  const idles = {};
  for (const name of ['blank', 'minimal', 'tessel']) idles[name] = await idle(url(name));
  out.push('', `### Idle, after the first frame (${IDLE} s each, one browser each)`, '',
           '| page | renderer CPU | × blank | resident memory | JS heap |', '|---|---|---|---|---|');
  for (const name of ['blank', 'minimal', 'tessel']) {
    const i = idles[name];
    // The kernel's ticks may give the blank page none in the window: then there is no ratio.
    const ratio = idles.blank.cpu > 0 ? `${(i.cpu / idles.blank.cpu).toFixed(2)}×` : '—';
    out.push(`| ${name} | ${(i.cpu * 100).toFixed(2)} % of a core | ${ratio} | ` +
             `${(i.rss / 1048576).toFixed(1)} MiB | ${(i.heap / 1048576).toFixed(1)} MiB |`);
  }

  // Lighthouse's performance category with its phone profile (a slow phone on a slow
  // network, simulated), on the page served with gzip as a static host serves it.
  const audits = await lighthouseRuns(Math.min(RUNS, 5));
  out.push('', `### Lighthouse 12, performance, phone profile, served with gzip (${audits.length} runs)`, '',
           '| run | score | first contentful paint | largest contentful paint | total blocking time |',
           '|---|---|---|---|---|');
  audits.forEach((a, k) => out.push(`| ${k + 1} | ${a.score.toFixed(2)} | ${(a.fcp / 1000).toFixed(1)} s | ` +
                                    `${(a.lcp / 1000).toFixed(1)} s | ${a.tbt.toFixed(0)} ms |`));
  out.push('', `median score ${median(audits.map((a) => a.score)).toFixed(2)}; ` +
           `median total blocking time ${median(audits.map((a) => a.tbt)).toFixed(0)} ms`);

  const counts = new Map();
  for (const f of latency) counts.set(f, (counts.get(f) || 0) + 1);
  out.push('', `### A key press to its frame (${latency.length} arrow presses in the game)`, '',
           [...counts.entries()].sort((a, b) => a[0] - b[0])
             .map(([f, n]) => `${n} × on animation frame ${f} after the press`).join('; '));
  console.log(out.join('\n'));
} finally {
  for (const server of Object.values(servers)) await server.close();
}
