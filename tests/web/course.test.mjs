// The whole course through the page in a real browser of each engine: title,
// game, moves, a shuffle, help and back, the shuffle solved with real key
// presses, the win's flash, and the end; every frame read from the canvas and
// compared with a reference frame. Once more without what an iPhone's Safari lacks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { CLOCK } from './clock.mjs';
import * as web from './support.mjs';

const suite = web.suiteEngine();
const {frames} = suite;

// What some browsers have and an iPhone's Safari has not, gone before the page's scripts run.
const WITHOUT_SAFARIS_LACKS = `(() => {
  const remove = (object, name) => {
    for (let at = object; at; at = Object.getPrototypeOf(at)) delete at[name];
    if (object[name]) Object.defineProperty(object, name, {value: undefined, configurable: true});
  };
  remove(navigator, 'vibrate');
  remove(document, 'fullscreenEnabled');
  remove(document.documentElement, 'requestFullscreen');
  remove(document, 'exitFullscreen');
  remove(window, 'scheduler');
  remove(window, 'requestIdleCallback');
  remove(screen, 'orientation');
})();`;

// From the page's load to the end, in a tab that has just loaded it.
async function course(tab) {
  await web.expectTitle(tab, frames, 'the title');
  assert.deepEqual(web.gameLines((await tab.console()).lines), [web.START_LINE]);

  await tab.press('x');  // a key the game ignores still starts it
  await web.expectFrame(tab, frames.game(), 'the first game frame');

  let board = web.SOLVED;
  let moves = 0;
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowLeft']) {
    await tab.press(key);
    const next = web.move(board, key);
    if (next) [board, moves] = [next, moves + 1];
    await web.expectFrame(tab, frames.game(board, moves), `the board after ${key}`);
  }
  assert.equal(moves, 4, 'the course holds a move against the edge');

  await tab.press('a');
  const shuffled = await web.expectShuffled(tab, frames, board);

  await tab.press('y');
  await web.expectFrame(tab, frames.title(), 'the help picture');
  await tab.press('Escape');
  await web.expectFrame(tab, frames.game(shuffled, 0), 'the unchanged game after help');

  const keys = web.solve(shuffled);
  const last = keys.pop();
  board = shuffled;
  for (const key of keys) {
    await tab.press(key);
    board = web.move(board, key);
  }
  await web.expectFrame(tab, frames.game(board, keys.length), 'the board one move from solved');

  // The page's clock is the test's from here: the flash's waits pass only when the test says so.
  await tab.evaluate(() => window.tesselClock.pauseAt(Date.now() + 1000));
  await tab.press(last);
  const count = keys.length + 1;
  await web.expectFrame(tab, frames.game(web.SOLVED, count, true), 'the first flash');
  for (let wait = 1; wait <= 8; wait++) {
    const flashing = wait % 2 === 0;
    const expected = wait === 8 ? frames.game(web.SOLVED, 0) : frames.game(web.SOLVED, count, flashing);
    await tab.evaluate(() => window.tesselClock.runFor(99));
    assert.notEqual(web.frameDifference(await web.canvasPixels(tab), expected), '',
                    `repaint ${wait + 1} of the flash came before its 100 ms`);
    await tab.evaluate(() => window.tesselClock.runFor(1));
    await web.expectFrame(tab, expected, `repaint ${wait + 1} of the flash`, 2000);
  }
  await tab.evaluate(() => window.tesselClock.resume());

  await tab.press('Escape');
  await tab.waitFor(() => getComputedStyle(document.getElementById('over')).display !== 'none' &&
                          document.activeElement === document.getElementById('again'));
  // A quiet console: the game's own line, and nothing else, nor any warning, from the load to the end.
  const {lines, warnings, errors} = await tab.console();
  assert.deepEqual(lines, [web.START_LINE]);
  assert.deepEqual(warnings, []);
  assert.deepEqual(errors, []);
}

test('a shuffled board solved with the arrow keys flashes four times and drops to zero', {timeout: 120000}, async () => {
  await web.withTab(suite.browser, {init: [CLOCK]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await course(tab);
  });
});

test('the course plays the same without what an iPhone\'s Safari lacks, and nothing is said of it', {timeout: 120000}, async () => {
  await web.withTab(suite.browser, {init: [CLOCK, WITHOUT_SAFARIS_LACKS]}, async ({tab, server}) => {
    await tab.goto(server.url);
    const left = await tab.evaluate(() => Object.entries({
      'navigator.vibrate': navigator.vibrate, 'document.fullscreenEnabled': document.fullscreenEnabled,
      'requestFullscreen': document.documentElement.requestFullscreen, 'document.exitFullscreen': document.exitFullscreen,
      'scheduler': window.scheduler, 'requestIdleCallback': window.requestIdleCallback, 'screen.orientation': screen.orientation,
    }).filter(([, there]) => there).map(([name]) => name));
    assert.deepEqual(left, [], 'the test took these away');
    await course(tab);
  });
});
