// The whole course through the page in a real browser: title, game, moves, a
// shuffle, help and back, the shuffle solved with real key presses, the win's
// flash, and the end; every frame read from the canvas and compared with a
// reference frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteBrowser();
const {frames} = suite;

test('a shuffled board solved with the arrow keys flashes four times and drops to zero', {timeout: 120000}, async () => {
  const {page, lines, errors, warnings, server, close} = await web.openPage(suite.browser);
  try {
    // The page's clock is the test's: the flash's waits pass only when the test says so.
    await page.clock.install();
    await page.goto(server.url);
    await web.expectFrame(page, frames.title(), 'the title');
    assert.deepEqual(web.gameLines(lines), [web.START_LINE]);

    await page.keyboard.press('x');  // a key the game ignores still starts it
    await web.expectFrame(page, frames.game(), 'the first game frame');

    let board = web.SOLVED;
    let moves = 0;
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowLeft']) {
      await page.keyboard.press(key);
      const next = web.move(board, key);
      if (next) [board, moves] = [next, moves + 1];
      await web.expectFrame(page, frames.game(board, moves), `the board after ${key}`);
    }
    assert.equal(moves, 4, 'the course holds a move against the edge');

    await page.keyboard.press('a');
    const shuffled = await web.expectShuffled(page, frames, board);

    await page.keyboard.press('y');
    await web.expectFrame(page, frames.title(), 'the help picture');
    await page.keyboard.press('Escape');
    await web.expectFrame(page, frames.game(shuffled, 0), 'the unchanged game after help');

    const keys = web.solve(shuffled);
    const last = keys.pop();
    board = shuffled;
    for (const key of keys) {
      await page.keyboard.press(key);
      board = web.move(board, key);
    }
    await web.expectFrame(page, frames.game(board, keys.length), 'the board one move from solved');

    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    await page.keyboard.press(last);
    const count = keys.length + 1;
    await web.expectFrame(page, frames.game(web.SOLVED, count, true), 'the first flash');
    for (let wait = 1; wait <= 8; wait++) {
      const flashing = wait % 2 === 0;
      const expected = wait === 8 ? frames.game(web.SOLVED, 0) : frames.game(web.SOLVED, count, flashing);
      await page.clock.runFor(99);
      assert.notEqual(web.frameDifference(await web.canvasPixels(page), expected), '',
                      `repaint ${wait + 1} of the flash came before its 100 ms`);
      await page.clock.runFor(1);
      await web.expectFrame(page, expected, `repaint ${wait + 1} of the flash`, 2000);
    }
    await page.clock.resume();

    await page.keyboard.press('Escape');
    await page.getByText('The game has ended.').waitFor({state: 'visible', timeout: 10000});
    // A quiet console: the game's own line, and nothing else, nor any warning, from the load to the end.
    assert.deepEqual(lines, [web.START_LINE]);
    assert.deepEqual(warnings, []);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
