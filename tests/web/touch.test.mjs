// A phone's fingers on the page: swipes on the game, taps, the device turned
// mid-game, two thumbs at once, touches that go astray, and what a press feels
// like. Touches go through the browser's own input (the DevTools protocol), as
// a touch screen's do; every board is read from the canvas against reference frames.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteBrowser();
const {frames} = suite;
const LIMIT = {timeout: 90000};
const PORTRAIT = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};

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
})();`;

// Fingers on the screen, by the browser's own touch input.
class Fingers {
  constructor(page) {
    this.page = page;
  }
  async send(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y, id]) => ({x, y, id}))});
  }
  // One finger from (x0, y0) to (x1, y1) in a few steps, then lifted (or lost, with cancel).
  async swipe(x0, y0, x1, y1, {cancel = false} = {}) {
    await this.send('touchStart', [[x0, y0, 1]]);
    for (let step = 1; step <= 4; step++)
      await this.send('touchMove', [[x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4, 1]]);
    await this.send(cancel ? 'touchCancel' : 'touchEnd', []);
  }
}

async function centreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function withPhone(context, body) {
  return web.withPage(suite.browser, {context, init: [RECORDER]}, async ({page, server}) => {
    await page.goto(server.url);
    await web.expectFrame(page, frames.title(), 'the title');
    return body(page, new Fingers(page));
  });
}

// A tap on the game is a mouse press, which starts it from the title.
async function tapToStart(page, fingers) {
  const [x, y] = await centreOf(page, '#canvas');
  await fingers.send('touchStart', [[x, y, 1]]);
  await fingers.send('touchEnd', []);
  await web.expectFrame(page, frames.game(), 'the first game frame after a tap');
}

async function tap(fingers, [x, y]) {
  await fingers.send('touchStart', [[x, y, 1]]);
  await fingers.send('touchEnd', []);
}

const arrows = async (page) => (await page.evaluate(() => window.keyLog)).filter((entry) => entry.includes('Arrow'));

// The page sends the game no keys for a tap: the game decides what a click moves.
test('a tap reaches the game as a press where it was; one on a piece in line with the hole slides it with a buzz, a mouse\'s without', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    await page.evaluate(() => { window.mousePresses = []; window.buzzes = []; });
    const bottomRow = web.cellMiddle(3);
    const taps = [
      await web.picturePoint(page, web.CELL.left, bottomRow),  // the board's first pixel in the hole's row
      await web.picturePoint(page, web.CELL.left + 3 * web.CELL.pitch - 1, bottomRow),  // the last of its third cell
      await web.picturePoint(page, web.cellMiddle(1), bottomRow),  // the piece beside the hole
      await web.picturePoint(page, 280, bottomRow),  // the panel beside the board
    ];
    for (const point of taps) await tap(fingers, point);
    // Three right, with the hole at the bottom right; two left, with the hole at the
    // bottom left; one right, the piece beside the hole.
    let board = web.SOLVED;
    for (const [key, times] of [['ArrowRight', 3], ['ArrowLeft', 2], ['ArrowRight', 1]])
      for (let i = 0; i < times; i++) board = web.move(board, key);
    await page.mouse.click(...await web.cellPoint(page, 3, 3));  // the mouse's: two more left
    board = web.move(web.move(board, 'ArrowLeft'), 'ArrowLeft');
    await page.keyboard.press('ArrowDown');  // the piece above the hole: nothing more slid
    board = web.move(board, 'ArrowDown');
    await web.expectFrame(page, frames.game(board, 9), 'three, two, one and two slid, then the key\'s move');
    assert.deepEqual(await arrows(page), ['down ArrowDown', 'up ArrowDown'], 'the page pushed the stick for no tap');
    const presses = await page.evaluate(() => window.mousePresses);
    assert.equal(presses.length, taps.length + 1, 'each tap and the click reached the game as a mouse press');
    taps.forEach(([x, y], k) => assert.ok(Math.abs(presses[k][0] - x) <= 1 && Math.abs(presses[k][1] - y) <= 1,
      `tap ${k} pressed at ${presses[k]}, not at ${x},${y}`));
    assert.equal((await page.evaluate(() => window.buzzes)).length, 3, 'a buzz for each tap that slid pieces, one piece too, none for the panel or the mouse');
  });
});

test('a swipe from the piece beside the hole toward the hole moves that piece', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    const [x, y] = await web.cellPoint(page, 3, 2);
    await fingers.swipe(x, y, x + 60, y);
    await web.expectFrame(page, frames.game(web.move(web.SOLVED, 'ArrowRight'), 1), 'the piece slid into the hole');
  });
});

test('on help there is no board to tap: a tap goes back to the game and moves nothing', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    await page.locator('.pad [data-key="y"]').tap();
    await web.expectFrame(page, frames.title(), 'the help picture');
    // Where the game's row of three would be: pieces moved here would show on the board.
    await tap(fingers, await web.cellPoint(page, 3, 0));
    await web.expectFrame(page, frames.game(), 'the unchanged game after help');
    await page.keyboard.press('ArrowDown');
    await web.expectFrame(page, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move after help');
  });
});

const SWIPES = {ArrowDown: [0, 1], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowLeft: [-1, 0]};

async function swipeOnGame(page, fingers, key, length = 80) {
  const [x, y] = await centreOf(page, '#canvas');
  const [dx, dy] = SWIPES[key];
  await fingers.swipe(x - dx * length / 2, y - dy * length / 2, x + dx * length / 2, y + dy * length / 2);
}

test('a swipe on the game moves the piece the way the finger went, each way once', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    // From the solved board every one of these moves a piece: none is against the edge.
    let board = web.SOLVED;
    let moves = 0;
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft']) {
      await swipeOnGame(page, fingers, key);
      board = web.move(board, key);
      assert.ok(board, `${key} is against the edge`);
      moves += 1;
      await web.expectFrame(page, frames.game(board, moves), `the board after a swipe for ${key}`);
    }
    const log = await page.evaluate(() => window.keyLog);
    assert.deepEqual(log, ['down ArrowDown', 'up ArrowDown', 'down ArrowRight', 'up ArrowRight',
                           'down ArrowUp', 'up ArrowUp', 'down ArrowLeft', 'up ArrowLeft']);
    assert.equal((await page.evaluate(() => window.buzzes)).length, 4, 'each swipe buzzes once');
  });
});

test('turning the device mid-game lays the page out again and keeps the board', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    await swipeOnGame(page, fingers, 'ArrowDown');
    const board = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(page, frames.game(board, 1), 'the board before turning');
    const upright = await page.locator('#canvas').boundingBox();
    await page.setViewportSize({width: 915, height: 412});
    await page.waitForFunction(() => document.body.dataset.layout === 'landscape');
    const turned = await page.locator('#canvas').boundingBox();
    assert.notDeepEqual(turned, upright);
    assert.ok(Math.abs(turned.height - 412) < 0.5, `the game takes the height: ${JSON.stringify(turned)}`);
    await web.expectFrame(page, frames.game(board, 1), 'the same board after turning');
    await swipeOnGame(page, fingers, 'ArrowRight');
    await web.expectFrame(page, frames.game(web.move(board, 'ArrowRight'), 2), 'a swipe after turning');
  });
});

test('touches that go astray move nothing and leave no control held', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    const [x, y] = await centreOf(page, '#canvas');
    await fingers.swipe(x, y, x + 60, y + 60);              // aslant
    await fingers.swipe(x, y, x + 16, y);                   // more than a tap, less than a swipe
    await fingers.swipe(x, y - 40, x, y + 40, {cancel: true});  // the browser takes the touch away
    // A swipe that starts on a control is that control's press alone: B puts
    // the pieces back, and the finger's way over the game moves nothing.
    await page.keyboard.press('ArrowDown');
    await web.expectFrame(page, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move by the keyboard');
    const [bx, by] = await centreOf(page, '.pad [data-key="b"]');
    await fingers.swipe(bx, by, x, y);
    await web.expectFrame(page, frames.game(web.SOLVED, 0), 'the board put back by B');
    // Nothing is held: the next key gives exactly one move.
    await page.keyboard.press('ArrowRight');
    await web.expectFrame(page, frames.game(web.move(web.SOLVED, 'ArrowRight'), 1), 'one move after the stray touches');
    assert.equal(await page.locator('.pad button.pressed').count(), 0);
    const log = await page.evaluate(() => window.keyLog.filter((entry) => !entry.endsWith('Down') && !entry.endsWith('Right')));
    assert.deepEqual(log, ['down b', 'up b']);
  });
});

test('a swipe of 30 pixels is a swipe, and a second finger neither restarts it nor presses a held control again', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    const [x, y] = await centreOf(page, '#canvas');
    await fingers.swipe(x, y, x, y + 30);
    let board = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(page, frames.game(board, 1), 'a move for a 30-pixel swipe');
    // A second finger lands on the panel mid-swipe and stays put: the first
    // finger's swipe still counts from its start, and the second is no tap.
    const box = await page.locator('#canvas').boundingBox();
    const panel = [box.x + 280 * box.width / 320, box.y + 200 * box.height / 240];
    await fingers.send('touchStart', [[x, y, 1]]);
    await fingers.send('touchMove', [[x + 40, y, 1]]);
    await fingers.send('touchStart', [[x + 40, y, 1], [...panel, 2]]);
    await fingers.send('touchMove', [[x + 80, y, 1], [...panel, 2]]);
    await fingers.send('touchEnd', [[...panel, 2]]);
    await fingers.send('touchEnd', []);
    board = web.move(board, 'ArrowRight');
    await web.expectFrame(page, frames.game(board, 2), 'the first finger\'s swipe');
    // Two fingers on one control: one press, one release.
    const a = await centreOf(page, '.pad [data-key="a"]');
    await page.evaluate(() => window.keyLog.splice(0));
    await fingers.send('touchStart', [[...a, 3]]);
    await fingers.send('touchStart', [[...a, 3], [a[0] + 5, a[1] + 5, 4]]);
    await fingers.send('touchEnd', [[a[0] + 5, a[1] + 5, 4]]);
    await fingers.send('touchEnd', []);
    assert.deepEqual(await page.evaluate(() => window.keyLog.filter((entry) => entry.endsWith(' a'))), ['down a', 'up a']);
  });
});

test('two thumbs press two controls at once, and each lets go when its finger lifts', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await tapToStart(page, fingers);
    const left = await centreOf(page, '.pad [data-key="ArrowLeft"]');
    const up = await centreOf(page, '.pad [data-key="ArrowUp"]');
    const log = () => page.evaluate(() => window.keyLog.splice(0));
    await log();
    await fingers.send('touchStart', [[...left, 1]]);
    await fingers.send('touchStart', [[...left, 1], [...up, 2]]);
    assert.deepEqual(await log(), ['down ArrowLeft', 'down ArrowUp']);
    assert.equal(await page.locator('.pad button.pressed').count(), 2);
    await fingers.send('touchEnd', [[...left, 1]]);  // the first finger lifts
    assert.deepEqual(await log(), ['up ArrowLeft']);
    await fingers.send('touchEnd', []);
    assert.deepEqual(await log(), ['up ArrowUp']);
    assert.equal(await page.locator('.pad button.pressed').count(), 0);
    // Left finds no piece right of the hole; up moves the one below it: nothing else.
    await web.expectFrame(page, frames.game(web.SOLVED, 0), 'no move for either against the edge');
  });
});

test('a press with a finger buzzes briefly, a mouse never; no long press selects or opens a menu; the page may be zoomed, the game and its controls never', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page, fingers) => {
    await page.locator('.pad [data-key="ArrowDown"]').tap();
    const buzzes = await page.evaluate(() => window.buzzes);
    assert.equal(buzzes.length, 1);
    assert.ok(buzzes[0] > 0 && buzzes[0] <= 50, `a buzz of ${buzzes[0]} ms`);
    const [x, y] = await centreOf(page, '.pad [data-key="ArrowUp"]');
    await page.mouse.click(x, y);
    assert.equal((await page.evaluate(() => window.buzzes)).length, 1, 'a mouse press buzzed');
    const style = await page.evaluate(() => {
      const s = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      document.querySelector('.pad [data-key="a"]').dispatchEvent(menu);
      const touchAction = (selector) => getComputedStyle(document.querySelector(selector)).touchAction;
      return [s.userSelect, menu.defaultPrevented, s.touchAction, touchAction('#canvas'),
              touchAction('.pad [data-key="ArrowUp"]'), document.querySelector('meta[name=viewport]').content];
    });
    // A pinch may zoom the page; no double tap zooms it, and no touch on the game or a control zooms or scrolls.
    assert.deepEqual(style.slice(0, 5), ['none', true, 'manipulation', 'none', 'none']);
    assert.doesNotMatch(style[5], /user-scalable=no|maximum-scale/);
    assert.match(style[5], /viewport-fit=cover/);
    void fingers;
  });
});

test('the full-screen button puts the page in full screen and back', LIMIT, async () => {
  await withPhone(PORTRAIT, async (page) => {
    const enabled = await page.evaluate(() => document.fullscreenEnabled);
    const button = page.locator('#fullscreen');
    assert.equal(await button.isVisible(), enabled, 'the button shows where the browser allows full screen');
    if (!enabled) return;
    await button.tap();
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await button.tap();
    await page.waitForFunction(() => document.fullscreenElement === null);
  });
});
