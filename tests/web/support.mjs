// What the browser tests share: the page served on 127.0.0.1 to a browser of
// the engine the run names (engines.mjs), the canvas read back, and reference
// frames composed from the assets with plain SDL calls, never by the game; and
// Chromium itself, for Lighthouse and the page's benchmark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import * as lighthouseConstants from 'lighthouse/core/config/constants.js';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/web_server.mjs';
import { CHROMIUM, CHROMIUM_FLAGS, cannotBe as engineCannotBe, openBrowser, pageScriptsFor } from './engines.mjs';

export const ROOT = process.env.TESSEL_ROOT;
export const PAGE = process.env.TESSEL_WEB_PAGE;
const RENDER = process.env.TESSEL_RENDER;

export const SOLVED = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0];
export const START_LINE = 'tessel: Toolkit::start()';

// What the game printed, without the page's own lines and the browser's.
export const gameLines = (lines) => lines.filter((line) => /^tessel: \w+::\w+\(\)/.test(line));

// The engine of a run that plays in every engine: chromium, firefox or webkit.
export const ENGINE = process.env.TESSEL_WEB_ENGINE || 'chromium';

// Chromium through playwright-core, for the page's benchmark, which traces it.
export function launch() {
  return chromium.launch({executablePath: CHROMIUM, args: CHROMIUM_FLAGS});
}

// A suite's browser of the run's engine and its reference frames: the browser
// opens before the suite's first test and closes after its last, with the frames' scratch folder.
export function suiteEngine() {
  const suite = {browser: null, engine: ENGINE, frames: new Frames()};
  before(async () => { suite.browser = await openBrowser(ENGINE); });
  after(async () => {
    await suite.browser.close();
    suite.frames.remove();
  });
  return suite;
}

// Why the run's engine cannot be a screen ({width, height, ratio, touch} as openTab
// takes them), or false where it can: a test's skip, which the run prints.
export const cannotBe = (screen) => engineCannotBe(ENGINE, screen);

// A tab of the engine's browser on the page served from folder, the page width by
// height, ratio device pixels to a CSS pixel, on a touch screen where touch is
// set; init are scripts of the test's to run before the page's.
export async function openTab(browser, {folder = PAGE, width = 1280, height = 720, ratio = 1, touch = false, init = []} = {}) {
  const server = await startServer(folder, 0, {inject: [...pageScriptsFor(browser.engine), ...init]});
  let tab;
  try {
    tab = await browser.newTab({width, height, ratio, touch});
  } catch (error) {
    // A server left open would hold the suite's process after its last test.
    await server.close();
    throw error;
  }
  const close = async () => {
    await tab.close();
    await server.close();
  };
  return {tab, server, close};
}

// Runs body with a tab opened as openTab opens it; the tab is closed whatever happens.
export async function withTab(browser, options, body) {
  const opened = await openTab(browser, options);
  try {
    return await body(opened);
  } finally {
    await opened.close();
  }
}

// An element's box on the page, in CSS pixels.
export const boxOf = (tab, selector) =>
  tab.evaluate((s) => document.querySelector(s).getBoundingClientRect().toJSON(), selector);

export async function centreOf(tab, selector) {
  const box = await boxOf(tab, selector);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// A mouse's click, or a finger's tap, in the middle of an element.
export const clickOn = async (tab, selector) => tab.click(...await centreOf(tab, selector));
export const tapOn = async (tab, selector) => tab.tap(...await centreOf(tab, selector));

// Runs action, which makes the page load again, and waits until it has.
export async function reloaded(tab, action) {
  await tab.evaluate(() => { window.tesselTestLoad = 'before'; });
  await action();
  await tab.waitFor(() => window.tesselTestLoad === undefined && document.readyState === 'complete');
}

// Lighthouse's report (lhr) on the page at url, for some of its categories, with
// its phone profile, on a chromium of its own started as launch() starts one.
export async function lighthouseReport(url, categories) {
  const chrome = await chromeLauncher.launch({chromePath: CHROMIUM, chromeFlags: ['--headless=new', ...CHROMIUM_FLAGS]});
  try {
    return (await lighthouse(url, {port: chrome.port, logLevel: 'error', onlyCategories: categories})).lhr;
  } finally {
    await chrome.kill();
  }
}

// Lighthouse's phone: its network and processor, and its screen.
export const LIGHTHOUSE_PHONE = {network: lighthouseConstants.throttling.mobileSlow4G,
                                 screen: lighthouseConstants.screenEmulationMetrics.mobile};

// A private copy of the page that a test may damage or change.
export function copyOfPage() {
  const folder = mkdtempSync(join(tmpdir(), 'tessel-web-'));
  cpSync(PAGE, folder, {recursive: true});
  return {folder, remove: () => rmSync(folder, {recursive: true, force: true})};
}

// Runs body with a tab, opened as withTab opens one, on a copy of the page that
// change(folder) has changed first; the copy goes afterwards, whatever happens.
export async function withChangedPage(browser, change, options, body) {
  const copy = copyOfPage();
  try {
    await change(copy.folder);
    return await withTab(browser, {...options, folder: copy.folder}, body);
  } finally {
    copy.remove();
  }
}

// A channel's top bits spread over 0 to 255 by repeating them, as a 16-bit
// picture's colours are shown: 5 bits of 31 give 255, never 248.
const spread = (value, bits) => {
  const top = value >> (8 - bits);
  let out = 0;
  for (let filled = 0; filled < 8; filled += bits) out = (out << bits) | top;
  return (out >> (Math.ceil(8 / bits) * bits - 8)) & 255;
};

// A 24-bit bottom-up BMP as SDL saves it, at the display's 5-6-5 precision,
// each channel spread over 0 to 255 as the page must show it.
function readBmp(path) {
  const file = readFileSync(path);
  const offset = file.readUInt32LE(10);
  const width = file.readInt32LE(18);
  const height = file.readInt32LE(22);
  assert.equal(file.readUInt16LE(28), 24, `${path} is not a 24-bit BMP`);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const from = offset + (height - 1 - y) * stride + x * 3;
      const to = (y * width + x) * 3;
      rgb[to] = spread(file[from + 2], 5);
      rgb[to + 1] = spread(file[from + 1], 6);
      rgb[to + 2] = spread(file[from], 5);
    }
  }
  return rgb;
}

// Reference frames for the assets below one folder, cached by scene.
export class Frames {
  constructor(assets = ROOT) {
    this.assets = assets;
    this.scratch = mkdtempSync(join(tmpdir(), 'tessel-frames-'));
    this.cache = new Map();
  }

  render(...scene) {
    const key = scene.join(' ');
    if (!this.cache.has(key)) {
      const path = join(this.scratch, `${this.cache.size}.bmp`);
      execFileSync(RENDER, [path, ...scene.map(String)], {cwd: this.assets, stdio: 'ignore'});
      this.cache.set(key, readBmp(path));
    }
    return this.cache.get(key);
  }

  title() { return this.render('about'); }
  game(board = SOLVED, moves = 0, flashing = false) {
    return this.render('game', moves, ...board, ...(flashing ? ['flash'] : []));
  }
  remove() { rmSync(this.scratch, {recursive: true, force: true}); }
}

// The canvas as the page shows it now, as RGB bytes, all 8 bits of each.
export async function canvasPixels(page) {
  const encoded = await page.evaluate(() => {
    // Copied onto a canvas of the test's, so that a look before the game has begun
    // gives the game's canvas no context of the test's making.
    const copy = window.tesselTestCopy = window.tesselTestCopy || document.createElement('canvas');
    copy.width = 320;
    copy.height = 240;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.clearRect(0, 0, 320, 240);
    context.drawImage(document.getElementById('canvas'), 0, 0);
    const data = context.getImageData(0, 0, 320, 240).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4)
      text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(encoded, 'base64'));
}

// The counter's box: the game draws its six digits from (249, 8). The canvas
// draws text with its own edge shading, so inside the box only the shapes of
// the lit segments are compared; every other pixel must be exact.
// Where a pixel of the game's 320x240 picture is on the page: the middle of
// the square it shows as. The board's cells are 58 pixels apart from (6, 6).
export async function picturePoint(page, x, y) {
  const box = await boxOf(page, '#canvas');
  return [box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 240];
}
// A point on a whole CSS pixel within the game's pixel x, y: WebKit gives a finger's
// point in whole CSS pixels, dropping the rest, where the others keep it whole.
export async function wholePoint(page, x, y) {
  const box = await boxOf(page, '#canvas');
  const inside = (start, pixel, scale) => Math.ceil(start + pixel * scale + 1e-6);
  const point = [inside(box.x, x, box.width / 320), inside(box.y, y, box.height / 240)];
  assert.ok(point[0] < box.x + (x + 1) * box.width / 320 && point[1] < box.y + (y + 1) * box.height / 240,
            `the game's pixel ${x},${y} holds no whole CSS pixel`);
  return point;
}
export const CELL = {left: 6, top: 6, pitch: 58};
export const cellMiddle = (cell) => CELL.left + CELL.pitch * cell + 28;
export const cellPoint = (page, row, column) => picturePoint(page, cellMiddle(column), cellMiddle(row));

export const COUNTER = {left: 246, top: 4, right: 320, bottom: 38};

function inCounter(x, y) {
  return x >= COUNTER.left && x < COUNTER.right && y >= COUNTER.top && y < COUNTER.bottom;
}

// Each pixel of the box: 0 for the dark display, 1 for a segment lit green,
// 2 for one lit white, as the counter is while it flashes (a shaded edge of
// white has red nearly as strong as its green; one of green has next to none).
function litMask(rgb) {
  const mask = new Uint8Array(320 * 240);
  for (let y = COUNTER.top; y < COUNTER.bottom; y++) {
    for (let x = COUNTER.left; x < COUNTER.right; x++) {
      const i = (y * 320 + x) * 3;
      mask[y * 320 + x] = rgb[i + 1] < 128 ? 0 : 2 * rgb[i] < rgb[i + 1] ? 1 : 2;
    }
  }
  return mask;
}

// Lit pixels of one mask with no pixel lit the same way within one pixel in the other.
function strayPixels(mask, other) {
  let stray = 0;
  for (let y = COUNTER.top; y < COUNTER.bottom; y++) {
    for (let x = COUNTER.left; x < COUNTER.right; x++) {
      const lit = mask[y * 320 + x];
      if (!lit) continue;
      let near = false;
      for (let dy = -1; dy <= 1 && !near; dy++)
        for (let dx = -1; dx <= 1 && !near; dx++)
          near = other[(y + dy) * 320 + x + dx] === lit;
      if (!near) stray++;
    }
  }
  return stray;
}

// What differs between a canvas and a reference frame, in words; '' when nothing does.
export function frameDifference(actual, expected) {
  let outside = 0;
  let first = null;
  for (let y = 0; y < 240; y++) {
    for (let x = 0; x < 320; x++) {
      if (inCounter(x, y)) continue;
      const i = (y * 320 + x) * 3;
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
        outside++;
        first = first || `(${x}, ${y}) is ${actual.slice(i, i + 3)} for ${expected.slice(i, i + 3)}`;
      }
    }
  }
  if (outside) return `${outside} pixels outside the counter differ, the first at ${first}`;
  const seen = litMask(actual);
  const meant = litMask(expected);
  const extra = strayPixels(seen, meant);
  const missing = strayPixels(meant, seen);
  if (extra || missing) return `the counter's digits differ: ${extra} lit pixels too many, ${missing} missing`;
  return '';
}

// Waits until the canvas shows the frame; fails with what still differs.
export async function expectFrame(page, expected, what, timeout = 10000) {
  const until = Date.now() + timeout;
  let difference;
  for (;;) {
    difference = frameDifference(await canvasPixels(page), expected);
    if (!difference || Date.now() > until) break;
    await new Promise((done) => setTimeout(done, 25));
  }
  assert.equal(difference, '', `the canvas never showed ${what}`);
}

// The title, and the game taking every press itself: the page shows the
// title's picture before the game has come, and keeps a press on it till then.
export async function expectTitle(tab, frames, what = 'the title') {
  await expectFrame(tab, frames.title(), what);
  await tab.waitFor(() => document.body.getAttribute('data-game') === 'reading');
}

// From the title to the game's first frame, by a key the game ignores, as frames show them.
export async function enterGame(tab, frames) {
  await expectTitle(tab, frames);
  await tab.press('x');
  await expectFrame(tab, frames.game(), 'the first game frame');
}

// A shuffle shows some other board, with every piece on it, at zero moves;
// the board it shows, read from the canvas.
export async function expectShuffled(page, frames, before) {
  const until = Date.now() + 10000;
  for (;;) {
    const board = readBoard(await canvasPixels(page), frames.game());
    const whole = board.slice().sort((p, q) => p - q).every((piece, k) => piece === k);
    if (whole && board.join() !== before.join()) {
      await expectFrame(page, frames.game(board, 0), 'the shuffled board at zero moves');
      return board;
    }
    assert.ok(Date.now() < until, 'no shuffled board could be read from the canvas');
  }
}

// The board on the canvas: which piece stands in each cell, by the reference pieces; 0 for none.
export function readBoard(pixels, solvedFrame) {
  const cell = (rgb, index) => {
    const x0 = CELL.left + CELL.pitch * (index % 4);
    const y0 = CELL.top + CELL.pitch * Math.floor(index / 4);
    const rows = [];
    for (let y = 0; y < 56; y++) rows.push(Buffer.from(rgb.subarray(((y0 + y) * 320 + x0) * 3, ((y0 + y) * 320 + x0 + 56) * 3)));
    return Buffer.concat(rows).toString('base64');
  };
  const pieces = new Map();
  for (let n = 1; n <= 15; n++) pieces.set(cell(solvedFrame, n - 1), n);
  return Array.from({length: 16}, (_, k) => pieces.get(cell(pixels, k)) || 0);
}

// The end-to-end tests' own model of the puzzle (tests/support/puzzle.py) answers
// for the browser tests too; keys are named as the browser names them.
function model(call, ...args) {
  const answer = execFileSync('/usr/bin/python3', ['-c',
    `import json, sys, puzzle; print(json.dumps(${call}(*json.loads(sys.argv[1]))))`, JSON.stringify(args)],
  {encoding: 'utf8'});
  return JSON.parse(answer);
}

// Arrow keys, in order, that solve the board.
export function solve(board) {
  return model('puzzle.solve', board).map((key) => `Arrow${key}`);
}

// The board after an arrow key, or null when the move is against the edge.
export function move(board, key) {
  return model('puzzle.move', board, key.replace('Arrow', ''));
}
