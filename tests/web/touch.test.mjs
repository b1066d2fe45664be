// A phone's fingers on the page: swipes on the game, taps, the device turned
// mid-game, two thumbs at once, touches that go astray, and what a press feels
// like, in each engine. Touches go through the browser's own input (the DevTools
// protocol, WebDriver BiDi's touch pointers, and in WebKit a touch screen of the
// compositor's), as a touch screen's do; every board is read from the canvas against reference frames.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteEngine();
const {frames} = suite;
// An iPhone's screen, as every engine can be one.
const PORTRAIT = {width: 390, height: 844, ratio: 3, touch: true};
const LIMIT = {timeout: 90000, skip: web.cannotBe(PORTRAIT)};

// Every key the page's controls send, and every buzz it asks for.
const RECORDER = `(() => {
  window.keyLog = [];
  for (const type of ['keydown', 'keyup'])
    window.addEventListener(type, (event) => window.keyLog.push(type.slice(3) + ' ' + event.key), true);
  // Every mouse press that reaches the game, where it stands on the canvas.
  window.mousePresses = [];
  window.addEventListener('mousedown', (event) => {
    if (event.target.id === 'canvas') window.mousePresses.push([event.clientX, event.clientY]);
  }, true);
  window.buzzes = [];
  navigator.vibrate = (pattern) => { window.buzzes.push(pattern); return true; };
  // Every click the engine makes of a finger's tap, where it landed.
  window.clicks = [];
  window.addEventListener('click', (event) => window.clicks.push(event.target.id || event.target.nodeName), true);
  // The pointer that last pressed a control, for a capture the test takes away.
  window.addEventListener('pointerdown', (event) => { window.lastPointer = event.pointerId; }, true);
  // The fingers on the screen as the page last heard of them, for a touch the test cuts short.
  window.touching = [];
  for (const type of ['touchstart', 'touchmove'])
    window.addEventListener(type, (event) => { window.touching = Array.from(event.touches); }, true);
})();`;

// A touch cut short by the browser (touchcancel), which no driver can send: the
// browser's event made by the page, on the fingers it last heard of, which then lift unheard.
async function cancelTouch(tab, ids) {
  await tab.evaluate(() => {
    const cancel = new Event('touchcancel', {bubbles: true, cancelable: false});
    Object.defineProperties(cancel, {changedTouches: {value: window.touching}, touches: {value: []}});
    document.getElementById('canvas').dispatchEvent(cancel);
  });
  for (const id of ids) await tab.fingerUp(id);
}

// One finger from (x0, y0) to (x1, y1) in a few steps, then lifted (or lost, with cancel).
async function swipe(tab, x0, y0, x1, y1, {cancel = false} = {}) {
  await tab.fingerDown(1, x0, y0);
  for (let step = 1; step <= 4; step++) await tab.fingerMove(1, x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
  if (cancel) await cancelTouch(tab, [1]);
  else await tab.fingerUp(1);
}

async function withPhone(screen, body) {
  return web.withTab(suite.browser, {...screen, init: [RECORDER]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    return body(tab);
  });
}

// A tap on the game is a mouse press, which starts it from the title.
async function tapToStart(tab) {
  await web.tapOn(tab, '#canvas');
  await web.expectFrame(tab, frames.game(), 'the first game frame after a tap');
}


const arrows = async (tab) => (await tab.evaluate(() => window.keyLog)).filter((entry) => entry.includes('Arrow'));

// The page sends the game no keys for a tap: the game decides what a click moves.
test('a tap reaches the game as a press where it was; one on a piece in line with the hole slides it with a buzz, a mouse\'s without', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    await tab.evaluate(() => { window.mousePresses = []; window.buzzes = []; });
    const bottomRow = web.cellMiddle(3);
    const taps = [
      await web.wholePoint(tab, web.CELL.left, bottomRow),  // the board's first pixel in the hole's row
      await web.wholePoint(tab, web.CELL.left + 3 * web.CELL.pitch - 1, bottomRow),  // the last of its third cell
      await web.wholePoint(tab, web.cellMiddle(1), bottomRow),  // the piece beside the hole
      await web.wholePoint(tab, 280, bottomRow),  // the panel beside the board
    ];
    for (const point of taps) await tab.tap(...point);
    // Three right, with the hole at the bottom right; two left, with the hole at the
    // bottom left; one right, the piece beside the hole.
    let board = web.SOLVED;
    for (const [key, times] of [['ArrowRight', 3], ['ArrowLeft', 2], ['ArrowRight', 1]])
      for (let i = 0; i < times; i++) board = web.move(board, key);
    await tab.click(...await web.cellPoint(tab, 3, 3));  // the mouse's: two more left
    board = web.move(web.move(board, 'ArrowLeft'), 'ArrowLeft');
    await tab.press('ArrowDown');  // the piece above the hole: nothing more slid
    board = web.move(board, 'ArrowDown');
    await web.expectFrame(tab, frames.game(board, 9), 'three, two, one and two slid, then the key\'s move');
    assert.deepEqual(await arrows(tab), ['down ArrowDown', 'up ArrowDown'], 'the page pushed the stick for no tap');
    const presses = await tab.evaluate(() => window.mousePresses);
    assert.equal(presses.length, taps.length + 1, 'each tap and the click reached the game as a mouse press');
    taps.forEach(([x, y], k) => assert.ok(Math.abs(presses[k][0] - x) <= 1 && Math.abs(presses[k][1] - y) <= 1,
      `tap ${k} pressed at ${presses[k]}, not at ${x},${y}`));
    assert.equal((await tab.evaluate(() => window.buzzes)).length, 3, 'a buzz for each tap that slid pieces, one piece too, none for the panel or the mouse');
  });
});

test('a swipe from the piece beside the hole toward the hole moves that piece', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    const [x, y] = await web.cellPoint(tab, 3, 2);
    await swipe(tab, x, y, x + 60, y);
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowRight'), 1), 'the piece slid into the hole');
  });
});

test('on help there is no board to tap: a tap goes back to the game and moves nothing', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    await web.tapOn(tab, '.pad [data-key="y"]');
    await web.expectFrame(tab, frames.title(), 'the help picture');
    // Where the game's row of three would be: pieces moved here would show on the board.
    await tab.tap(...await web.cellPoint(tab, 3, 0));
    await web.expectFrame(tab, frames.game(), 'the unchanged game after help');
    await tab.press('ArrowDown');
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move after help');
  });
});

const SWIPES = {ArrowDown: [0, 1], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowLeft: [-1, 0]};

async function swipeOnGame(tab, key, length = 80) {
  const [x, y] = await web.centreOf(tab, '#canvas');
  const [dx, dy] = SWIPES[key];
  await swipe(tab, x - dx * length / 2, y - dy * length / 2, x + dx * length / 2, y + dy * length / 2);
}

test('a swipe on the game moves the piece the way the finger went, each way once', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    // From the solved board every one of these moves a piece: none is against the edge.
    let board = web.SOLVED;
    let moves = 0;
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft']) {
      await swipeOnGame(tab, key);
      board = web.move(board, key);
      assert.ok(board, `${key} is against the edge`);
      moves += 1;
      await web.expectFrame(tab, frames.game(board, moves), `the board after a swipe for ${key}`);
    }
    const log = await tab.evaluate(() => window.keyLog);
    assert.deepEqual(log, ['down ArrowDown', 'up ArrowDown', 'down ArrowRight', 'up ArrowRight',
                           'down ArrowUp', 'up ArrowUp', 'down ArrowLeft', 'up ArrowLeft']);
    assert.equal((await tab.evaluate(() => window.buzzes)).length, 4, 'each swipe buzzes once');
  });
});

test('turning the device mid-game lays the page out again and keeps the board', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    await swipeOnGame(tab, 'ArrowDown');
    const board = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(tab, frames.game(board, 1), 'the board before turning');
    const upright = await web.boxOf(tab, '#canvas');
    await tab.resize(844, 390);
    await tab.waitFor(() => document.body.dataset.layout === 'landscape');
    const turned = await web.boxOf(tab, '#canvas');
    assert.notDeepEqual(turned, upright);
    assert.ok(Math.abs(turned.height - 390) < 0.5, `the game takes the height: ${JSON.stringify(turned)}`);
    await web.expectFrame(tab, frames.game(board, 1), 'the same board after turning');
    await swipeOnGame(tab, 'ArrowRight');
    await web.expectFrame(tab, frames.game(web.move(board, 'ArrowRight'), 2), 'a swipe after turning');
  });
});

test('touches that go astray move nothing and leave no control held', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    const [x, y] = await web.centreOf(tab, '#canvas');
    await swipe(tab, x, y, x + 60, y + 60);              // aslant
    await swipe(tab, x, y, x + 16, y);                   // more than a tap, less than a swipe
    await swipe(tab, x, y - 40, x, y + 40, {cancel: true});  // the browser takes the touch away
    // A swipe that starts on a control is that control's press alone: B puts
    // the pieces back, and the finger's way over the game moves nothing.
    await tab.press('ArrowDown');
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move by the keyboard');
    const [bx, by] = await web.centreOf(tab, '.pad [data-key="b"]');
    await swipe(tab, bx, by, x, y);
    await web.expectFrame(tab, frames.game(web.SOLVED, 0), 'the board put back by B');
    // Nothing is held: the next key gives exactly one move.
    await tab.press('ArrowRight');
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowRight'), 1), 'one move after the stray touches');
    assert.equal(await tab.evaluate(() => document.querySelectorAll('.pad button.pressed').length), 0);
    const log = await tab.evaluate(() => window.keyLog.filter((entry) => !entry.endsWith('Down') && !entry.endsWith('Right')));
    assert.deepEqual(log, ['down b', 'up b']);
  });
});

test('a swipe of 30 pixels is a swipe, and a second finger neither restarts it nor presses a held control again', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    const [x, y] = await web.centreOf(tab, '#canvas');
    await swipe(tab, x, y, x, y + 30);
    let board = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(tab, frames.game(board, 1), 'a move for a 30-pixel swipe');
    // A second finger lands on the panel mid-swipe and stays put: the first
    // finger's swipe still counts from its start, and the second is no tap.
    const box = await web.boxOf(tab, '#canvas');
    const panel = [box.x + 280 * box.width / 320, box.y + 200 * box.height / 240];
    await tab.fingerDown(1, x, y);
    await tab.fingerMove(1, x + 40, y);
    await tab.fingerDown(2, ...panel);
    await tab.fingerMove(1, x + 80, y);
    await tab.fingerUp(2);
    await tab.fingerUp(1);
    board = web.move(board, 'ArrowRight');
    await web.expectFrame(tab, frames.game(board, 2), 'the first finger\'s swipe');
    // Two fingers on one control: one press, one release.
    const a = await web.centreOf(tab, '.pad [data-key="a"]');
    await tab.evaluate(() => window.keyLog.splice(0));
    await tab.fingerDown(3, ...a);
    await tab.fingerDown(4, a[0] + 5, a[1] + 5);
    await tab.fingerUp(4);
    await tab.fingerUp(3);
    assert.deepEqual(await tab.evaluate(() => window.keyLog.filter((entry) => entry.endsWith(' a'))), ['down a', 'up a']);
  });
});

// WebKit follows a finger's tap with a mouse's press and click once the finger
// has lifted, each engine in its own way: a tap on the bare page after the
// control's is clicked only once the engine has sent all it sends for the first.
test('a tap on a control is one press, whatever mouse the engine makes of the finger', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    await tab.evaluate(() => { window.keyLog = []; window.clicks = []; });
    await web.tapOn(tab, '.pad [data-key="ArrowDown"]');
    await tab.tap(2, 2);
    await tab.waitFor(() => window.clicks.includes('BODY'));
    assert.deepEqual(await tab.evaluate(() => window.keyLog), ['down ArrowDown', 'up ArrowDown']);
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move for the tap');
  });
});

test('two thumbs press two controls at once, and each lets go when its finger lifts', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    const left = await web.centreOf(tab, '.pad [data-key="ArrowLeft"]');
    const up = await web.centreOf(tab, '.pad [data-key="ArrowUp"]');
    const log = () => tab.evaluate(() => window.keyLog.splice(0));
    await log();
    await tab.fingerDown(1, ...left);
    await tab.fingerDown(2, ...up);
    assert.deepEqual(await log(), ['down ArrowLeft', 'down ArrowUp']);
    assert.equal(await tab.evaluate(() => document.querySelectorAll('.pad button.pressed').length), 2);
    await tab.fingerUp(1);  // the first finger lifts
    assert.deepEqual(await log(), ['up ArrowLeft']);
    await tab.fingerUp(2);
    assert.deepEqual(await log(), ['up ArrowUp']);
    assert.equal(await tab.evaluate(() => document.querySelectorAll('.pad button.pressed').length), 0);
    // Left finds no piece right of the hole; up moves the one below it: nothing else.
    await web.expectFrame(tab, frames.game(web.SOLVED, 0), 'no move for either against the edge');
  });
});

// A control whose finger the browser takes away (its pointer capture lost) lets
// go at once, and its finger's lift sends nothing more.
test('a control that loses its finger lets go at once', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await tapToStart(tab);
    const left = await web.centreOf(tab, '.pad [data-key="ArrowLeft"]');
    await tab.evaluate(() => window.keyLog.splice(0));
    await tab.fingerDown(1, ...left);
    assert.deepEqual(await tab.evaluate(() => window.keyLog.splice(0)), ['down ArrowLeft']);
    // The browser's event made by the page, as for a touch cut short: no driver
    // takes a capture away (a release by the page is told of by no engine here).
    await tab.evaluate(() => {
      const lost = new PointerEvent('lostpointercapture', {pointerId: window.lastPointer, pointerType: 'touch', bubbles: true});
      document.querySelector('.pad [data-key="ArrowLeft"]').dispatchEvent(lost);
    });
    await tab.waitFor(() => document.querySelectorAll('.pad button.pressed').length === 0);
    assert.deepEqual(await tab.evaluate(() => window.keyLog.splice(0)), ['up ArrowLeft']);
    await tab.fingerUp(1);
    assert.deepEqual(await tab.evaluate(() => window.keyLog.splice(0)), []);
  });
});

test('a press with a finger buzzes briefly, a mouse never; no long press selects or opens a menu; the page may be zoomed, the game and its controls never', LIMIT, async () => {
  await withPhone(PORTRAIT, async (tab) => {
    await web.tapOn(tab, '.pad [data-key="ArrowDown"]');
    const buzzes = await tab.evaluate(() => window.buzzes);
    assert.equal(buzzes.length, 1);
    assert.ok(buzzes[0] > 0 && buzzes[0] <= 50, `a buzz of ${buzzes[0]} ms`);
    const [x, y] = await web.centreOf(tab, '.pad [data-key="ArrowUp"]');
    await tab.click(x, y);
    assert.equal((await tab.evaluate(() => window.buzzes)).length, 1, 'a mouse press buzzed');
    const style = await tab.evaluate(() => {
      const s = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      document.querySelector('.pad [data-key="a"]').dispatchEvent(menu);
      const touchAction = (selector) => getComputedStyle(document.querySelector(selector)).touchAction;
      // WebKit names the property with its prefix.
      return [s.userSelect || s.webkitUserSelect, menu.defaultPrevented, s.touchAction, touchAction('#canvas'),
              touchAction('.pad [data-key="ArrowUp"]'), document.querySelector('meta[name=viewport]').content];
    });
    // A pinch may zoom the page; no double tap zooms it, and no touch on the game or a control zooms or scrolls.
    assert.deepEqual(style.slice(0, 5), ['none', true, 'manipulation', 'none', 'none']);
    assert.doesNotMatch(style[5], /user-scalable=no|maximum-scale/);
    assert.match(style[5], /viewport-fit=cover/);
  });
});

test('the full-screen button puts the page in full screen and back', LIMIT, async (t) => {
  await withPhone(PORTRAIT, async (tab) => {
    const enabled = await tab.evaluate(() => document.fullscreenEnabled);
    const visible = await tab.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).visibility === 'visible');
    assert.equal(visible, enabled, 'the button shows where the browser allows full screen');
    if (!enabled) {
      t.skip(`${web.ENGINE} allows no full screen here: the button is hidden, and nothing is left to press`);
      return;
    }
    await web.tapOn(tab, '#fullscreen');
    await tab.waitFor(() => document.fullscreenElement === document.documentElement);
    // Full screen may be another size: the button is where the page lays it out once the
    // browser has run its resize steps, before the next frame's callbacks.
    await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));
    await web.tapOn(tab, '#fullscreen');
    await tab.waitFor(() => document.fullscreenElement === null);
  });
});
