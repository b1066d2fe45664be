// The page on every kind of screen: phones and a tablet held either way, a
// laptop, a desktop and the extremes. The game's size by the rules, worked
// out by hand for each screen; every control inside the viewport, none over
// another or over the game, each big enough for a thumb; nothing scrolls.
// In each engine, as far as it can be given such a screen. A screenshot of each
// layout goes to build-web/layouts/<engine>/.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import * as web from './support.mjs';

const SHOTS = join(process.env.TESSEL_WEB_BUILD, 'layouts', web.ENGINE);
const suite = web.suiteEngine();
const {frames} = suite;
before(() => mkdirSync(SHOTS, {recursive: true}));

const phone = (width, height, ratio) => ({width, height, ratio, touch: true});
const desk = (width, height) => ({width, height, ratio: 1});

// game: the canvas's width in CSS pixels; whole: whether each game pixel is a
// whole number of device pixels (the largest such scale reaches 90 % of what fits).
const SCREENS = [
  // 320 wide at ×2: the full width is one CSS pixel a game pixel, two device pixels.
  {name: 'small phone, portrait', context: phone(320, 568, 2), layout: 'portrait', game: 320, whole: true, hint: true},
  // Between a 152-pixel stick and a 58-pixel column of buttons, 326 pixels fit: 320 at ×2 is 98 % of that.
  {name: 'small phone, landscape', context: phone(568, 320, 2), layout: 'landscape', game: 320, whole: true, hint: true},
  // The full 412 pixels is 1.2875; three device pixels (1.143) would be 89 %: the size that fits.
  {name: 'large phone, portrait', context: phone(412, 915, 2.625), layout: 'portrait', game: 412, whole: false, hint: true},
  // The full height, 412, is 1.7167; four device pixels (1.524) would be 89 %.
  {name: 'large phone, landscape', context: phone(915, 412, 2.625), layout: 'landscape', game: 549.33, whole: false, hint: false},
  // 768 wide is 2.4; ×2 would be 83 %.
  {name: 'tablet, portrait', context: phone(768, 1024, 2), layout: 'portrait', game: 768, whole: false, hint: true},
  // Between a 228-pixel stick and an 86-pixel column, 678 pixels fit: 2.119; ×2 is 94 %.
  {name: 'tablet, landscape', context: phone(1024, 768, 2), layout: 'landscape', game: 640, whole: true, hint: true},
  // 687 pixels of height beside the heading and the hint: 2.8625; ×2 would be 70 %.
  {name: 'laptop', context: desk(1366, 768), layout: 'keys', game: 916, whole: false},
  // 999 pixels of height: 4.1625; ×4 is 96 %.
  {name: 'desktop', context: desk(1920, 1080), layout: 'keys', game: 1280, whole: true},
  // The extremes: less than one CSS pixel a game pixel, and a 4K screen (2079 pixels high: ×8 is 92 %).
  // The narrowest: 151 pixels of height above START (48 high, 25 above the pad's 152): 0.629; ×0.5 would be 79 %.
  {name: 'narrowest window', context: phone(280, 400, 2), layout: 'portrait', game: 201.33, whole: false},
  {name: '4K screen', context: desk(3840, 2160), layout: 'keys', game: 2560, whole: true},
  // Under 276 wide two columns of thumb-sized buttons beside the stick only just fit.
  // 240 pixels of height above START: the full 270 is 0.84375.
  {name: 'very narrow phone', context: phone(270, 560, 2), layout: 'portrait', game: 270, whole: false, hint: false},
  // Notched phones, whose safe area leaves the notch and the home bar alone. Turned: between a
  // 167-pixel stick and a 64-pixel column inside the safe area, 487 pixels: 1.5219; ×4/3 would be 88 %.
  {name: 'notched phone, landscape', context: phone(844, 390, 3), insets: {top: 0, right: 47, bottom: 21, left: 47},
   layout: 'landscape', game: 487, whole: false, hint: false},
  // Upright: the full 390 is 1.21875; one device pixel more would be 82 %.
  {name: 'notched phone, portrait', context: phone(390, 844, 3), insets: {top: 47, right: 0, bottom: 34, left: 0},
   layout: 'portrait', game: 390, whole: false, hint: true},
  // Short landscape screens, a phone turned with the browser's bars showing. 254 pixels between the
  // margins are too few for one column of START and the buttons (281): two columns of two. Between the
  // 152-pixel stick and the 120-pixel columns, 264 pixels: 0.825; ×0.5 would be 61 %.
  // The line on touch has room under it, but not its width: it stays hidden rather than cut.
  {name: 'small phone, landscape, with the browser\'s bars', context: phone(568, 270, 2), layout: 'landscape', game: 264,
   whole: false, hint: false},
  // 284 pixels between the margins hold the one column: 398 pixels beside it, 1.24375; ×1 would be 80 %.
  {name: 'phone, landscape, 300 high', context: phone(640, 300, 2), layout: 'landscape', game: 398, whole: false, hint: false},
  // 274 pixels between the margins: two columns; the full 290 is 1.2083; three device pixels (×1) would be 83 %.
  {name: 'wide phone, landscape, 290 high', context: phone(780, 290, 3), layout: 'landscape', game: 386.67, whole: false,
   hint: false},
  // The shortest screen that holds the controls, at the least a thumb can hit (44): 164 pixels between
  // the margins hold the 140-pixel stick and two columns of 163. Beside them, 358 by 180: 0.75; ×0.5 would be 67 %.
  {name: 'phone, landscape, 180 high', context: phone(640, 180, 2), layout: 'landscape', game: 240, whole: false,
   hint: false},
  // 32 pixels between the game and START: the 18-pixel line on touch with its margins would need 34, so it stays hidden.
  {name: 'phone, portrait, 590 high', context: phone(360, 590, 2), layout: 'portrait', game: 360, whole: false, hint: false},
];

// Every box the player sees, by name, in CSS pixels.
async function boxes(tab) {
  return tab.evaluate(() => {
    const seen = {};
    const visible = (element) => getComputedStyle(element).visibility !== 'hidden' &&
      element.getClientRects().length > 0;
    for (const element of [document.getElementById('canvas'), document.getElementById('touch-hint'),
                           ...document.querySelectorAll('.pad button')]) {
      if (!visible(element)) continue;
      const r = element.getBoundingClientRect();
      seen[element.id || element.getAttribute('aria-label') || element.textContent.trim()] =
        {x: r.x, y: r.y, width: r.width, height: r.height};
    }
    return seen;
  });
}

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// How far apart two boxes are, edge to edge.
function distance(a, b) {
  const dx = Math.max(0, b.x - (a.x + a.width), a.x - (b.x + b.width));
  const dy = Math.max(0, b.y - (a.y + a.height), a.y - (b.y + b.height));
  return Math.hypot(dx, dy);
}

// A screen's safe area, as the browser gives it through env(safe-area-inset-*)
// to the page's probe: the page reads the insets from the probe's custom properties.
const insetsScript = (insets) => `(() => {
  const real = window.getComputedStyle;
  const insets = ${JSON.stringify(insets)};
  window.getComputedStyle = function(element, ...rest) {
    if (element && element.id === 'safe')
      return {getPropertyValue: (name) => (name.startsWith('--safe-') ? insets[name.slice(7)] + 'px' : '')};
    return real.call(this, element, ...rest);
  };
})();`;

const NO_INSETS = {top: 0, right: 0, bottom: 0, left: 0};
const MARGIN = 8;

// What is wrong with the layout in view, in words; [] when nothing is.
export function layoutFaults(seen, view, ratio, expected) {
  const faults = [];
  const insets = expected.insets || NO_INSETS;
  const safe = {x: insets.left, y: insets.top, width: view.width - insets.left - insets.right,
                height: view.height - insets.top - insets.bottom};
  const canvas = seen.canvas;
  const names = Object.keys(seen);
  for (const name of names) {
    const b = seen[name];
    if (b.x < safe.x - 0.01 || b.y < safe.y - 0.01 || b.x + b.width > safe.x + safe.width + 0.01 ||
        b.y + b.height > safe.y + safe.height + 0.01)
      faults.push(`${name} lies outside the safe area: ${JSON.stringify(b)}`);
    if (name !== 'canvas' && name !== 'touch-hint' && (b.width < 44 || b.height < 44))
      faults.push(`${name} is ${b.width}×${b.height}, too small for a thumb`);
  }
  for (let i = 0; i < names.length; i++)
    for (let j = i + 1; j < names.length; j++)
      if (overlap(seen[names[i]], seen[names[j]])) faults.push(`${names[i]} and ${names[j]} overlap`);
  if (Math.abs(canvas.width - expected.game) > 0.5 || Math.abs(canvas.height - expected.game * 0.75) > 0.5)
    faults.push(`the game is ${canvas.width}×${canvas.height}, not ${expected.game} wide at 4:3`);
  const devicePixels = canvas.width / 320 * ratio;
  if (expected.whole !== (Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6))
    faults.push(`${devicePixels} device pixels a game pixel, where a whole number was ${expected.whole ? '' : 'not '}due`);
  const stick = ['move up', 'move down', 'move left', 'move right'].map((n) => seen[n]).filter(Boolean);
  const buttons = ['Y help', 'A shuffle', 'B reset', 'START quit'].map((n) => seen[n]).filter(Boolean);
  if (expected.layout === 'keys' && stick.length + buttons.length) faults.push('touch controls without touch');
  if (expected.layout !== 'keys' && (stick.length !== 4 || buttons.length !== 4)) faults.push('controls missing');
  const near = (a, b) => Math.abs(a - b) <= 0.5;
  const top = (boxes) => Math.min(...boxes.map((b) => b.y));
  const bottom = (boxes) => Math.max(...boxes.map((b) => b.y + b.height));
  if (expected.layout === 'landscape' && stick.length && buttons.length) {
    if (!stick.every((b) => b.x + b.width <= canvas.x)) faults.push('the stick is not left of the game');
    if (!buttons.every((b) => b.x >= canvas.x + canvas.width)) faults.push('the buttons are not right of the game');
    // The game, the stick and the column of buttons each centred between the safe area's top and bottom.
    for (const [what, boxes] of [['the game', [canvas]], ['the stick', stick], ['the buttons', buttons]]) {
      if (!near(top(boxes) - safe.y, safe.y + safe.height - bottom(boxes))) faults.push(`${what} is not centred top to bottom`);
    }
  }
  if (expected.layout === 'portrait' && stick.length && buttons.length) {
    if (![...stick, ...buttons].every((b) => b.y >= canvas.y + canvas.height)) faults.push('the controls are not below the game');
    if (!stick.every((s) => buttons.every((b) => s.x + s.width <= b.x))) faults.push('the stick is not left of the buttons');
    if (!near(safe.y + safe.height - bottom([...stick, ...buttons]), MARGIN)) faults.push('the pad does not keep its margin to the bottom');
    // The game centred between the top and START.
    if (!near(canvas.y - (safe.y + MARGIN), top(buttons) - MARGIN - (canvas.y + canvas.height)))
      faults.push('the game is not centred above the controls');
    // START over the right column of buttons, away from the stick's thumb.
    const quitBox = seen['START quit'];
    const rest = buttons.filter((b) => b !== quitBox);
    if (quitBox && rest.length && !near(quitBox.x + quitBox.width, Math.max(...rest.map((b) => b.x + b.width))))
      faults.push('START is not over the right column of buttons');
  }
  // The line on how to play by touch: where there is room, whole, under the game.
  const hint = seen['touch-hint'];
  if (Boolean(hint) !== Boolean(expected.hint)) faults.push(`the line on touch is ${hint ? '' : 'not '}shown`);
  if (hint && hint.y < canvas.y + canvas.height) faults.push('the line on touch is not under the game');
  // With its margins: clear of the game above it and of START (or the screen's edge) below it.
  const belowHint = expected.layout === 'portrait' && buttons.length ? top(buttons) : safe.y + safe.height;
  if (hint && (hint.y - (canvas.y + canvas.height) < MARGIN - 0.5 || belowHint - (hint.y + hint.height) < MARGIN - 0.5))
    faults.push('the line on touch has not its margins');
  // START ends the game: at least half its width from every other control, and B never its neighbour.
  const quit = seen['START quit'];
  const others = names.filter((name) => !['canvas', 'touch-hint', 'START quit'].includes(name));
  if (quit && others.length) {
    const nearest = others.reduce((a, b) => (distance(quit, seen[a]) <= distance(quit, seen[b]) ? a : b));
    if (distance(quit, seen[nearest]) < quit.width / 2 - 0.01)
      faults.push(`START is ${distance(quit, seen[nearest])} pixels from ${nearest}`);
    if (nearest === 'B reset') faults.push('START is next to B');
  }
  return faults;
}

// Whatever the player sees that moved or changed size after it first showed,
// looked at in every frame from the first on, as every engine can.
const MOVES_SCRIPT = `(() => {
  window.tesselMoves = [];
  const first = new Map();
  const look = () => {
    for (const element of document.querySelectorAll('h1, #hint, #touch-hint, #canvas, .pad button')) {
      const r = element.getBoundingClientRect();
      if (getComputedStyle(element).visibility === 'hidden' || !element.getClientRects().length) continue;
      const name = element.id || element.getAttribute('aria-label') || element.textContent.trim();
      const at = [r.x, r.y, r.width, r.height].join();
      if (!first.has(name)) first.set(name, at);
      else if (first.get(name) !== at && !window.tesselMoves.includes(name)) window.tesselMoves.push(name);
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

for (const screen of SCREENS) {
  test(`the page on a ${screen.name}`, {timeout: 90000, skip: web.cannotBe(screen.context)}, async () => {
    const init = [MOVES_SCRIPT, ...(screen.insets ? [insetsScript(screen.insets)] : [])];
    await web.withTab(suite.browser, {...screen.context, init}, async ({tab, server}) => {
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, 'the title');
      const view = screen.context;
      assert.equal(await tab.evaluate(() => document.body.dataset.layout), screen.layout);
      const seen = await boxes(tab);
      assert.deepEqual(layoutFaults(seen, view, view.ratio, screen), []);
      const scroll = await tab.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
      assert.deepEqual(scroll, [view.width, view.height], 'the page scrolls');
      assert.equal(await tab.evaluate(() => getComputedStyle(document.getElementById('canvas')).imageRendering), 'pixelated');
      assert.deepEqual(await tab.evaluate(() => window.tesselMoves), [], 'nothing moved as the page loaded');
      await tab.screenshot(join(SHOTS, `${screen.name.replace(/[ ,]+/g, '-')}.png`));
    });
  });
}

// A frame drawn before the page's script has laid it out would show the game and its
// controls where they do not stay, and they would jump: nothing shows until then.
test('nothing of the page shows before its script has laid it out', {timeout: 90000}, async () => {
  // A phone, as every engine can be one.
  const screen = phone(390, 844, 3);
  const withoutScripts = (folder) => {
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace(/<script[\s\S]*?<\/script>/g, ''));
  };
  await web.withChangedPage(suite.browser, withoutScripts, screen, async ({tab, server}) => {
    await tab.goto(server.url);
    const shown = await tab.evaluate(() => Array.from(document.querySelectorAll('main *'))
      .filter((element) => getComputedStyle(element).visibility !== 'hidden').map((element) => element.id || element.nodeName));
    assert.deepEqual(shown, []);
  });
});

// Where even the smallest controls would not fit, the page asks for the device to be turned, and shows no control cut off.
test('a screen too short for the controls asks for the device to be turned', {timeout: 90000, skip: web.cannotBe(phone(568, 150, 2))}, async () => {
  await web.withTab(suite.browser, phone(568, 150, 2), async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    assert.equal(await tab.evaluate(() => document.body.dataset.layout), 'turn');
    await tab.waitFor(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    const seen = await boxes(tab);
    assert.deepEqual(Object.keys(seen).filter((name) => name !== 'canvas'), [], 'no control shows');
    const scroll = await tab.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
    assert.deepEqual(scroll, [568, 150], 'the page scrolls');
    await tab.screenshot(join(SHOTS, 'too-short-a-screen.png'));
  });
});

// The checker needs no browser: it is tried once, in Chromium's run of this suite.
test('the rules catch a layout that breaks them', {skip: web.ENGINE !== 'chromium' && 'the checker needs no browser, and is tried once, with Chromium'}, () => {
  // The checker itself, on boxes made by hand: each fault it must see.
  const view = {width: 568, height: 320};
  const expected = {layout: 'landscape', game: 320, whole: true};
  const button = (x, y) => ({x, y, width: 48, height: 48});
  const good = {canvas: {x: 171, y: 40, width: 320, height: 240},
                'move up': button(60, 84), 'move down': button(60, 188), 'move left': button(8, 136), 'move right': button(112, 136),
                'START quit': button(502, 36), 'Y help': button(502, 132), 'A shuffle': button(502, 184), 'B reset': button(502, 236)};
  assert.deepEqual(layoutFaults(good, view, 2, expected), []);
  const faults = (change) => layoutFaults({...good, ...change}, view, 2, expected);
  assert.match(faults({'START quit': button(540, 300)}).join(), /outside the safe area/);
  assert.match(layoutFaults(good, view, 2, {...expected, insets: {top: 0, right: 40, bottom: 0, left: 0}}).join(),
               /B reset lies outside the safe area/);
  assert.match(faults({'B reset': button(502, 140)}).join(), /overlap/);
  assert.match(faults({'START quit': button(502, 288)}).join(), /START is 4 pixels from B reset,START is next to B/);
  assert.match(faults({'START quit': button(502, 76)}).join(), /START is 8 pixels from Y help/);
  assert.match(faults({canvas: {x: 171, y: 50, width: 320, height: 240}}).join(), /the game is not centred/);
  assert.match(faults({'Y help': {x: 502, y: 32, width: 40, height: 48}}).join(), /too small/);
  assert.match(faults({canvas: {x: 171, y: 40, width: 256, height: 192}}).join(), /not 320 wide/);
  assert.match(layoutFaults(good, view, 2, {...expected, game: 320, whole: false}).join(), /whole number was not due/);
  assert.match(faults({'move left': button(200, 300)}).join(), /stick is not left/);
});
