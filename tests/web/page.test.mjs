// The page around the game in a real browser: its layout, held keys, the touch
// controls, a gamepad, the end and another game, and a page whose data is
// missing or damaged.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteEngine();
const {frames} = suite;
// A tab that hangs fails its test instead of holding the run.
const LIMIT = {timeout: 90000};

const withTab = (options, body) => web.withTab(suite.browser, options, body);


// A black screen looks the same before the game runs and after, so a test that
// expects one waits for the line that the game prints as it gets there.
async function expectLine(tab, line) {
  const until = Date.now() + 10000;
  while (!(await tab.console()).lines.includes(line)) {
    assert.ok(Date.now() < until, `the page never printed "${line}"`);
    await new Promise((done) => setTimeout(done, 25));
  }
}

const enterGame = (tab) => web.enterGame(tab, frames);

async function expectGameOver(tab) {
  await tab.waitFor(() => getComputedStyle(document.getElementById('over')).display !== 'none');
}

// Where the canvas goes and how large it is, on every screen, is the layout suite's;
// the page's title and its links, Lighthouse's and axe's.
test('the canvas shows sharp pixels and no cursor, the page works below any path, and keys do not scroll', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    const style = await tab.evaluate(() => {
      const s = getComputedStyle(document.getElementById('canvas'));
      return [s.imageRendering, s.cursor];
    });
    assert.deepEqual(style, ['pixelated', 'none']);
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'any');
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
    // Nothing on the page is addressed from its root, so it works below any path.
    const html = readFileSync(join(web.PAGE, 'index.html'), 'utf8');
    assert.match(html, /tesselLayout/, 'the page\'s scripts are inside index.html');
    assert.doesNotMatch(html, /(src|href)="\/|'\/[a-z]/);

    await tab.evaluate(() => {
      window.prevented = [];
      window.addEventListener('keydown', (event) => window.prevented.push(event.defaultPrevented));
    });
    await tab.press(' ');
    await tab.press('x');
    await web.expectFrame(tab, frames.game(), 'the first game frame');
    await tab.press('ArrowDown');
    assert.deepEqual(await tab.evaluate(() => window.prevented), [true, true, true]);
    assert.equal(await tab.evaluate(() => document.scrollingElement.scrollTop), 0);
  });
});

// A slow phone on a slow network would share its first moments between the page
// and the game's files: none of them is asked for before the page's first frame,
// where the browser tells of its paints and where it does not.
const NO_PAINT_TIMING = `(() => {
  const types = PerformanceObserver.supportedEntryTypes.filter((type) => !['paint', 'largest-contentful-paint'].includes(type));
  Object.defineProperty(PerformanceObserver, 'supportedEntryTypes', {get: () => types});
})();`;
// The first frame of the page laid out: its callbacks run before it is painted, this one first.
const FIRST_FRAME = `(() => {
  const laidOut = new MutationObserver(() => {
    laidOut.disconnect();
    requestAnimationFrame(() => { window.firstFrame = performance.now(); });
  });
  laidOut.observe(document.documentElement, {subtree: true, attributeFilter: ['data-layout']});
})();`;
for (const [browser, init] of [['a browser that tells of its paints', []], ['one that does not', [NO_PAINT_TIMING]]]) {
  test(`the game's files are asked for once the page has shown its first frame, in ${browser}`, LIMIT, async () => {
    await withTab({init: [FIRST_FRAME, ...init]}, async ({tab, server}) => {
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, 'the title');
      const asked = await tab.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => [entry.name.split('/').pop(), entry.startTime >= window.firstFrame]));
      const files = ['tessel-title.data', 'tessel.js', 'tessel.wasm', 'tessel.data', 'tessel.files.json'];
      assert.deepEqual(asked.filter(([name]) => files.includes(name)).sort(), files.map((name) => [name, true]).sort());
    });
  });
}

// The title's picture comes first, and the page shows it while the game's files
// come: a press on it is kept till the game has come, and starts the game then;
// the next one was made on the title too, and moves nothing.
for (const [how, press] of [['a key', (tab) => tab.press('x')], ['a click', (tab) => web.clickOn(tab, '#canvas')]]) {
  test(`the title shows before the game has come, and ${how} on it starts the game once it has`, LIMIT, async () => {
    await withTab({}, async ({tab, server}) => {
      server.holdBack('tessel.js');
      await tab.goto(server.url);
      await web.expectFrame(tab, frames.title(), 'the title, the game held back');
      await press(tab);
      await tab.press('a');
      assert.deepEqual(web.gameLines((await tab.console()).lines), [], 'the game began without its data');
      server.letThrough();
      await web.expectFrame(tab, frames.game(), 'the first game frame');
      await tab.press('ArrowDown');
      await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'a move from the board in order');
    });
  });
}

// The game's pictures and font come last, after the game: the title reads its
// input and shows help without them, and a press that starts the game shows the
// board once they are in, whatever was pressed meanwhile.
test('the title plays before the game\'s pictures have come, and the game starts once they have', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    server.holdBack('tessel.data');
    await tab.goto(server.url);
    await tab.waitFor(() => document.body.dataset.game === 'reading');
    await tab.press('y');
    await web.expectFrame(tab, frames.title(), 'help, its picture the title\'s');
    await tab.press('b');
    await web.expectTitle(tab, frames, 'the title again');
    await tab.press('x');
    await tab.press('ArrowDown');
    assert.equal(await tab.evaluate(() => performance.getEntriesByType('resource').some((entry) => entry.name.endsWith('/tessel.data'))),
                 false, 'the data came');
    server.letThrough();
    await web.expectFrame(tab, frames.game(), 'the first game frame, with every picture');
    await tab.press('ArrowDown');
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'a move from the board in order');
  });
});

// The title's picture the page shows is the game's own frame: a file of another
// size is left to the game, and the canvas stays as it was till the game draws.
test('a title\'s picture of another size than the canvas is left to the game', LIMIT, async () => {
  const smaller = (folder) => {
    const path = join(folder, 'tessel-title.data');
    const bmp = readFileSync(path);
    const [width, height] = [bmp.readInt32LE(18), bmp.readInt32LE(22)];
    const stride = Math.ceil(width / 2) * 4;
    // The same picture's top rows, 160 wide: a whole, valid picture of another size.
    const rows = 120;
    const out = Buffer.alloc(bmp.readUInt32LE(10) + 320 * rows);
    bmp.copy(out, 0, 0, bmp.readUInt32LE(10));
    out.writeUInt32LE(out.length, 2);
    out.writeInt32LE(160, 18);
    out.writeInt32LE(height < 0 ? -rows : rows, 22);
    for (let y = 0; y < rows; y++)
      bmp.copy(out, bmp.readUInt32LE(10) + 320 * y, bmp.readUInt32LE(10) + stride * y, bmp.readUInt32LE(10) + stride * y + 320);
    writeFileSync(path, out);
    assert.ok(width === 320 && Math.abs(height) === 240);
  };
  await web.withChangedPage(suite.browser, smaller, {}, async ({tab, server}) => {
    server.holdBack('tessel.js');
    await tab.goto(server.url);
    // The page has done with the title's file once it hands it to the game.
    await tab.waitFor(() => Boolean(window.Module && window.Module.tesselTitle));
    assert.ok(await tab.evaluate(async () => (await window.Module.tesselTitle) !== null), 'the file was had');
    const pixels = await web.canvasPixels(tab);
    assert.equal(pixels.some((value) => value !== 0), false, 'the page drew a picture of another size');
    server.letThrough();
  });
});

// Until the game has come, a press on the title is kept for it; a press elsewhere
// on the page (its heading, a margin) is none of the game's.
test('a press on the page beside the game is not kept for the game', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    server.holdBack('tessel.js');
    await tab.goto(server.url);
    await web.expectFrame(tab, frames.title(), 'the title, the game held back');
    await web.clickOn(tab, 'h1');
    await tab.click(3, 3);
    server.letThrough();
    await web.expectTitle(tab, frames, 'the game\'s title, not the game');
    // Had a press been kept, this would move a piece; on the title it starts the game.
    await tab.press('ArrowDown');
    await web.expectFrame(tab, frames.game(), 'the first game frame');
    await tab.press('ArrowDown');
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'one move');
  });
});

// A browser that tells of a first paint before its first paint with content:
// only the one with content is the page's paint, and nothing is asked for before it.
const PAINT_WITHOUT_CONTENT = `(() => {
  window.asked = [];
  const fetchOf = window.fetch.bind(window);
  window.fetch = (what, ...rest) => { window.asked.push(String(what)); return fetchOf(what, ...rest); };
  // Paint entries alone, as WebKit gives them: the subclass below takes this getter from the class it extends.
  const types = PerformanceObserver.supportedEntryTypes.filter((type) => type !== 'largest-contentful-paint');
  Object.defineProperty(PerformanceObserver, 'supportedEntryTypes', {get: () => types});
  // The browser's own word is held back till the test lets it through; the first paint is told at once.
  window.PerformanceObserver = class extends PerformanceObserver {
    constructor(callback) {
      super((list, observer) => { if (window.contentPainted) callback(list, observer); else window.heldPaint = () => callback(list, observer); });
      this.told = callback;
    }
    observe(options) {
      super.observe(options);
      this.told({getEntries: () => [{name: 'first-paint', entryType: 'paint', startTime: 1}]}, this);
      window.firstPaintTold = true;
    }
  };
})();`;
test('a first paint without content is not the page\'s paint', LIMIT, async () => {
  await withTab({init: [PAINT_WITHOUT_CONTENT]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await tab.waitFor(() => window.firstPaintTold === true);
    assert.deepEqual(await tab.evaluate(() => window.asked), [], 'asked for before the paint with content');
    await tab.evaluate(() => {
      window.contentPainted = true;
      if (window.heldPaint) window.heldPaint();
    });
    await web.expectTitle(tab, frames, 'the title once the page has painted');
    assert.ok((await tab.evaluate(() => window.asked)).includes('tessel-title.data'));
  });
});

// The title's own file lost at the network (no answer at all): the game is still
// asked for, starts at its own title, and the page says once what it could not load.
test('a title\'s picture that the network loses leaves the game to start at its own title', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    server.drop('tessel-title.data');
    await tab.goto(server.url);
    await expectLine(tab, web.START_LINE);
    await tab.waitFor(() => document.body.getAttribute('data-game') === 'reading');
    const {lines} = await tab.console();
    const said = lines.filter((line) => line.startsWith('tessel: the title\'s picture could not be loaded ('));
    assert.equal(said.length, 1, lines.join('\n'));
    await tab.press('x');
    await web.expectFrame(tab, frames.game(), 'the first game frame');
  });
});

// This SDL draws every picture by reading its canvas back: each 2D canvas is
// made for that, or every read is slow, though the console stays quiet.
test('every 2D canvas the game draws with is made for reading back', LIMIT, async () => {
  const recorder = `(() => {
    window.contexts = [];
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
      const context = getContext.call(this, type, ...rest);
      if (type === '2d' && context && !window.contexts.includes(context)) window.contexts.push(context);
      return context;
    };
  })();`;
  await withTab({init: [recorder]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await enterGame(tab);
    const reads = await tab.evaluate(() => window.contexts.map((context) => context.getContextAttributes().willReadFrequently));
    assert.ok(reads.length > 16, `only ${reads.length} canvases: the display and the pictures have one each`);
    assert.deepEqual(reads.filter((read) => read !== true), []);
  });
});

// The start-up is cut into short tasks: the page gets a turn once a slice of
// time is spent, and not before. Held with the page's clock standing still, and
// with it leaping ahead at every look.
test('the start-up gives the page a turn only once its slice is spent', LIMIT, async () => {
  const clock = (step) => `(() => {
    let now = 0;
    performance.now = () => (now += ${step});
    // A turn is given by scheduler.yield where the browser has it, else by a message the page
    // sends itself; only those that the game's start-up gives count, as their callers say.
    window.turns = 0;
    const fromStartUp = () => /tessel\.js/.test(new Error().stack || '');
    if (window.scheduler && scheduler.yield) {
      const give = scheduler.yield.bind(scheduler);
      scheduler.yield = () => { if (fromStartUp()) window.turns += 1; return give(); };
    }
    const post = MessagePort.prototype.postMessage;
    MessagePort.prototype.postMessage = function(...message) {
      if (fromStartUp()) window.turns += 1;
      return post.apply(this, message);
    };
    // Another sender on the page, as a page's other scripts may be: none of the start-up's turns.
    const other = new MessageChannel();
    other.port1.onmessage = () => {};
    setInterval(() => other.port2.postMessage(null), 5);
  })();`;
  for (const [step, what] of [[0, 'standing still'], [100, 'leaping ahead']]) {
    await withTab({init: [clock(step)]}, async ({tab, server}) => {
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, `the title, the clock ${what}`);
      const files = (await (await fetch(server.url + 'tessel.files.json')).json()).files.length;
      const turns = await tab.evaluate(() => window.turns);
      if (step === 0) assert.equal(turns, 0, 'a turn given while the slice was not spent');
      else assert.ok(turns >= files, `${turns} turns for ${files} files and their pictures, where each spent a slice`);
    });
  }
});

test('a held arrow moves one piece, however long the browser repeats it', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    await tab.goto(server.url);
    await enterGame(tab);
    await tab.down('ArrowDown');
    // The press acts as it is made, not when the key is let go.
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'the move while the key is held');
    for (let repeat = 0; repeat < 5; repeat++) await tab.down('ArrowDown');
    await tab.up('ArrowDown');
    // Another move after the held one: the frame shows whether any repeat got through.
    await tab.press('ArrowRight');
    const board = web.move(web.move(web.SOLVED, 'ArrowDown'), 'ArrowRight');
    await web.expectFrame(tab, frames.game(board, 2), 'one move for the held arrow and one more');
  });
});

// A mouse on the page is the desktop's: a left click on a piece in line with
// the hole slides it there, at the pixel it lands on; which pixels slide what is
// the game's click rule, tested in-process.
test('a left click slides the piece it lands on toward the hole; a right or middle click moves nothing', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await tab.click(...await web.cellPoint(tab, 0, 1));  // no board on the title: a press, which starts the game
    await web.expectFrame(tab, frames.game(), 'the first game frame after a click');
    let board = web.SOLVED;
    let moves = 0;
    // Each click, then a key whose move shows that the click did what it should and no more.
    const bottomRow = web.cellMiddle(3);
    for (const [what, x, button, key, times] of [
      // The board's first pixel in the hole's row: three pieces slide right.
      ['a left click at the board\'s left edge', web.CELL.left, 'left', 'ArrowRight', 3],
      ['a right click on a piece in line', web.cellMiddle(3), 'right', null, 0],
      ['a middle click on a piece in line', web.cellMiddle(3), 'middle', null, 0],
    ]) {
      await tab.click(...await web.picturePoint(tab, x, bottomRow), button);
      for (let i = 0; i < times; i++) board = web.move(board, key);
      moves += times;
      const check = web.move(board, 'ArrowUp') ? 'ArrowUp' : 'ArrowLeft';
      await tab.press(check);
      board = web.move(board, check);
      moves += 1;
      await web.expectFrame(tab, frames.game(board, moves), `${what}, then ${check}`);
    }
    // Help shows no board: a click there goes back to the game and moves nothing.
    await tab.press('y');
    await web.expectFrame(tab, frames.title(), 'the help picture');
    await tab.click(...await web.cellPoint(tab, 0, 1));
    await web.expectFrame(tab, frames.game(board, moves), 'the game again, unchanged');
  });
});

const TOUCH_SCREEN = {width: 412, height: 860, touch: true};
test('on a touch screen the handheld controls play the game, and a tap on the canvas is a mouse press', {...LIMIT, skip: web.cannotBe(TOUCH_SCREEN)}, async () => {
  await withTab(TOUCH_SCREEN, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');

    await web.tapOn(tab, '#canvas');
    await web.expectFrame(tab, frames.game(), 'the first game frame');
    const pad = (key) => web.tapOn(tab, `.pad [data-key="${key}"]`);
    await pad('ArrowDown');
    const moved = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(tab, frames.game(moved, 1), 'the board after the stick down');
    await pad('a');
    const shuffled = await web.expectShuffled(tab, frames, moved);
    await pad('y');
    await web.expectFrame(tab, frames.title(), 'the help picture');
    await pad('b');
    await web.expectFrame(tab, frames.game(shuffled, 0), 'the unchanged game after help');
    await pad('Escape');
    await expectGameOver(tab);
  });
});

// A gamepad in the browser's standard layout, driven by the test, and the only
// one the browser knows of: `connect()` makes it appear and announces it, as
// the browser does, `press(n)` and `release(n)` work its buttons (18 of them:
// one more than the standard 17), `tilt(n, value)` its axes; each says how
// often the page had looked at the pad until then.
const GAMEPAD = `(() => {
  const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
               axes: [0, 0, 0, 0], buttons: Array.from({length: 18}, () => ({pressed: false, touched: false, value: 0}))};
  let present = CONNECTED;
  let reads = 0;
  navigator.getGamepads = () => {
    reads += 1;
    return present ? [pad] : [];
  };
  const set = (n, down) => {
    pad.buttons[n] = {pressed: down, touched: down, value: down ? 1 : 0};
    pad.timestamp += 1;
    return reads;
  };
  const tilt = (n, value) => {
    pad.axes[n] = value;
    pad.timestamp += 1;
    return reads;
  };
  window.testPad = {connect: () => { present = true; window.dispatchEvent(new Event('gamepadconnected')); return reads; }, press: (n) => set(n, true),
                    release: (n) => set(n, false), tilt, reads: () => reads};
})();`;

// Until the page has read the pad more often than it had when the pad changed:
// the game, waiting for input, reads it first thing when it wakes. Two reads
// more: the press has been taken and answered, whatever it did.
async function padSeen(tab, reads, more = 1) {
  await tab.waitFor(([before, n]) => window.testPad.reads() >= before + n, [reads, more]);
}

// Held until the game has seen it; the release is seen with the next press
// (after START there is no game left to see it).
async function padPress(tab, button, more = 1) {
  await padSeen(tab, await tab.evaluate((n) => window.testPad.press(n), button), more);
  await tab.evaluate((n) => window.testPad.release(n), button);
}

// A button that must do nothing where any button would do something.
async function expectIgnored(tab, button, frame, where) {
  await padPress(tab, button, 2);
  assert.equal(web.frameDifference(await web.canvasPixels(tab), frame), '', `button ${button} did something ${where}`);
}

// The standard layout's numbers: 12 to 15 the d-pad (up, down, left, right),
// 0 bottom (A), 1 right (B), 2 left (X), 3 top (Y), 9 start, 8 back (SELECT),
// 4 to 7 the shoulders and triggers (L and R), 10 and 11 the sticks pressed.
async function playWithGamepad(tab) {
  let board = web.SOLVED;
  let moves = 0;
  for (const [button, key] of [[13, 'ArrowDown'], [15, 'ArrowRight'], [12, 'ArrowUp'], [14, 'ArrowLeft']]) {
    await padPress(tab, button);
    board = web.move(board, key);
    moves += 1;
    await web.expectFrame(tab, frames.game(board, moves), `the board after the d-pad's ${key}`);
  }
  await padPress(tab, 0);
  await web.expectShuffled(tab, frames, board);
  await padPress(tab, 1);
  await web.expectFrame(tab, frames.game(web.SOLVED, 0), 'the pieces put back by B');
  // Every other mapped button closes help, as any button does; the browser's
  // own button and one past the standard layout do nothing.
  for (const button of [2, 4, 5, 6, 7, 8, 10, 11]) {
    await padPress(tab, 3);
    await web.expectFrame(tab, frames.title(), 'the help picture');
    await expectIgnored(tab, 16, frames.title(), 'on help');
    await expectIgnored(tab, 17, frames.title(), 'on help');
    await padPress(tab, button);
    await web.expectFrame(tab, frames.game(web.SOLVED, 0), `the game again after button ${button}`);
  }
  await padPress(tab, 9);
  await expectGameOver(tab);
}

test('a standard gamepad, the only one, plays the game by the labels of its buttons', LIMIT, async () => {
  await withTab({init: [GAMEPAD.replace('CONNECTED', 'true')]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await expectIgnored(tab, 16, frames.title(), 'on the title');
    await padPress(tab, 4);  // L: any button starts the game
    await web.expectFrame(tab, frames.game(), 'the first game frame');
    await playWithGamepad(tab);
  });
});

test('a gamepad\'s left stick pushed past half its travel moves one piece a push', LIMIT, async () => {
  await withTab({init: [GAMEPAD.replace('CONNECTED', 'true')]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await padPress(tab, 0);
    await web.expectFrame(tab, frames.game(), 'the first game frame');
    // The standard layout's axes 0 and 1 are the left stick's, down and right positive.
    const tilt = async (axis, value) => padSeen(tab, await tab.evaluate(([n, v]) => window.testPad.tilt(n, v), [axis, value]), 2);
    await tilt(1, 0.4);   // less than half the travel
    await tilt(1, 0.9);   // down
    await tilt(1, 1);     // held further
    await tilt(1, 0.3);   // eased off, out of the dead zone
    await tilt(1, 0.9);   // pushed again without coming back
    const down = web.move(web.SOLVED, 'ArrowDown');
    await web.expectFrame(tab, frames.game(down, 1), 'one move for the held push');
    await tilt(1, 0);
    await tilt(0, 0.9);   // right
    await tilt(0, 0);
    await tilt(0, -0.9);  // left
    await web.expectFrame(tab, frames.game(web.move(web.move(down, 'ArrowRight'), 'ArrowLeft'), 3),
                          'one move for each push after the stick came back');
  });
});

// The pad's every button is the course above's; one press shows that a pad that
// came late is read at all.
test('a gamepad connected after the game started, the only one, plays it too', LIMIT, async () => {
  await withTab({init: [GAMEPAD.replace('CONNECTED', 'false')]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await enterGame(tab);
    await padSeen(tab, await tab.evaluate(() => window.testPad.connect()));
    await padPress(tab, 13);
    await web.expectFrame(tab, frames.game(web.move(web.SOLVED, 'ArrowDown'), 1), 'the board after the d-pad\'s down');
  });
});

test('after the end the page offers another game, which starts at the title', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    await tab.goto(server.url);
    await enterGame(tab);
    await tab.press('Escape');
    await expectGameOver(tab);
    await web.reloaded(tab, () => web.clickOn(tab, '#again'));
    await web.expectTitle(tab, frames, 'the title of the next game');
    await enterGame(tab);
    assert.deepEqual(web.gameLines((await tab.console()).lines), [web.START_LINE, web.START_LINE]);
  });
});

// The end screen's button shows its focus, and takes a key or a pad's button.
async function expectPlayAgainFocused(tab) {
  await expectGameOver(tab);
  const focus = await tab.evaluate(() => {
    const again = document.getElementById('again');
    const style = getComputedStyle(again);
    return {focused: document.activeElement === again, outline: style.outlineStyle, width: parseFloat(style.outlineWidth)};
  });
  assert.equal(focus.focused, true, '"Play again" has the focus');
  assert.ok(focus.outline !== 'none' && focus.width >= 2, `its focus shows: ${JSON.stringify(focus)}`);
}

for (const [key, name] of [['Enter', 'Enter'], [' ', 'Space']]) {
  test(`the end screen's "Play again" takes ${name}`, LIMIT, async () => {
    await withTab({}, async ({tab, server}) => {
      await tab.goto(server.url);
      await enterGame(tab);
      await tab.press('Escape');
      await expectPlayAgainFocused(tab);
      await web.reloaded(tab, () => tab.press(key));
      await web.expectTitle(tab, frames, 'the title of the next game');
    });
  });
}

for (const [button, name] of [[0, 'A'], [9, 'START']]) {
  test(`the end screen's "Play again" takes a pad's ${name}, pressed anew`, LIMIT, async () => {
    await withTab({init: [GAMEPAD.replace('CONNECTED', 'true')]}, async ({tab, server}) => {
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, 'the title');
      await padPress(tab, 0);
      await web.expectFrame(tab, frames.game(), 'the first game frame');
      // START ends the game, and is still held on the end screen: that press is not another game's.
      await padSeen(tab, await tab.evaluate(() => window.testPad.press(9)));
      await expectPlayAgainFocused(tab);
      await padSeen(tab, await tab.evaluate(() => window.testPad.reads()), 3);
      assert.equal(await tab.evaluate(() => document.body.classList.contains('over')), true, 'the held START played again');
      await tab.evaluate(() => window.testPad.release(9));
      await padSeen(tab, await tab.evaluate(() => window.testPad.reads()));
      await web.reloaded(tab, () => tab.evaluate((n) => window.testPad.press(n), button));
      await web.expectTitle(tab, frames, 'the title of the next game');
    });
  });
}

test('the end screen takes no press from a pad whose layout the browser does not know', LIMIT, async () => {
  await withTab({init: [GAMEPAD.replace('CONNECTED', 'true').replace(`mapping: 'standard'`, `mapping: ''`)]},
    async ({tab, server}) => {
      await tab.goto(server.url);
      await enterGame(tab);
      await tab.press('Escape');
      await expectPlayAgainFocused(tab);
      // Its buttons 0 and 9 may be anything on such a pad: each is pressed and looked at, and nothing happens.
      for (const button of [0, 9]) {
        await padSeen(tab, await tab.evaluate((n) => window.testPad.press(n), button), 3);
        await tab.evaluate((n) => window.testPad.release(n), button);
        await padSeen(tab, await tab.evaluate(() => window.testPad.reads()), 3);
      }
      assert.equal(await tab.evaluate(() => document.body.classList.contains('over')), true, 'still the end screen');
    });
});

test('without its data files the page plays as the game does without its assets', LIMIT, async () => {
  const copy = web.copyOfPage();
  const bare = new web.Frames(mkdtempSync(join(tmpdir(), 'tessel-no-assets-')));
  try {
    rmSync(join(copy.folder, 'tessel.data'));
    rmSync(join(copy.folder, 'tessel-title.data'));
    await withTab({folder: copy.folder}, async ({tab, server}) => {
      await tab.goto(server.url);
      await expectLine(tab, 'tessel: ModuleAbout::setup(): No background file.');
      await web.expectFrame(tab, bare.title(), 'a black title');
      await tab.press('x');
      await expectLine(tab, 'tessel: Toolkit::drawString(): no font.');
      await web.expectFrame(tab, bare.game(), 'a black game');
      await tab.press('Escape');
      await expectGameOver(tab);
      const {lines} = await tab.console();
      assert.ok(lines.includes('tessel: the data file could not be loaded (404 Not Found).'));
      assert.ok(lines.includes('tessel: the title\'s picture could not be loaded (404 Not Found).'));
      assert.deepEqual(web.gameLines(lines), [
        web.START_LINE,
        'tessel: ModuleAbout::setup(): No background file.',
        'tessel: ModuleGame::setup(): No background file.',
        'tessel: Toolkit::drawString(): no font.',
        'tessel: Toolkit::drawString(): no font.',  // the last repaint, on the way out
      ]);
    });
  } finally {
    copy.remove();
    rmSync(bare.assets, {recursive: true, force: true});
    bare.remove();
  }
});

// The title's picture comes in a file of its own, which holds nothing else.
const TITLE = 'res/about/back.bmp';

test('without the game\'s compiled half the page shows the title and says once that the game could not be loaded', LIMIT, async () => {
  const withoutCode = (folder) => rmSync(join(folder, 'tessel.wasm'));
  await web.withChangedPage(suite.browser, withoutCode, {}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectFrame(tab, frames.title(), 'the title');
    await expectLine(tab, 'tessel: the game could not be loaded (404 Not Found).');
    const {lines} = await tab.console();
    assert.equal(lines.filter((line) => line.startsWith('tessel: the game could not')).length, 1);
    assert.deepEqual(web.gameLines(lines), []);
  });
});

// Which of the page's files holds one of the game's, and where in it: the data
// file's listing names each of the others with its bounds.
function packedFile(folder, name) {
  if (name === TITLE) return {data: 'tessel-title.data', start: 0, end: statSync(join(folder, 'tessel-title.data')).size};
  const {files} = JSON.parse(readFileSync(join(folder, 'tessel.files.json'), 'utf8'));
  const found = files.find((file) => file.filename === `/${name}`);
  assert.ok(found, `tessel.files.json does not place ${name}`);
  return {data: 'tessel.data', start: found.start, end: found.end};
}

// Runs body with a page whose data file holds one file spoilt (its first `spoil`
// bytes, or all of them, the size kept; with `spoil` null, the file is left out
// of the data's listing), and reference frames composed from the assets
// without that file, which is what the game must show.
async function withSpoiltFile(name, spoil, body) {
  const copy = web.copyOfPage();
  const assets = mkdtempSync(join(tmpdir(), 'tessel-spoilt-'));
  const references = new web.Frames(assets);
  try {
    const place = packedFile(copy.folder, name);
    const data = readFileSync(join(copy.folder, place.data));
    if (spoil === null) {
      const listing = join(copy.folder, 'tessel.files.json');
      const packed = JSON.parse(readFileSync(listing, 'utf8'));
      packed.files = packed.files.filter((file) => file.filename !== `/${name}`);
      writeFileSync(listing, JSON.stringify(packed));
    } else {
      data.fill(0x5a, place.start, Math.min(place.end, place.start + spoil));
    }
    writeFileSync(join(copy.folder, place.data), data);
    cpSync(join(web.ROOT, 'res'), join(assets, 'res'), {recursive: true});
    rmSync(join(assets, name));
    await withTab({folder: copy.folder}, (opened) => body(opened, references));
  } finally {
    references.remove();
    copy.remove();
    rmSync(assets, {recursive: true, force: true});
  }
}

// A 16-bit picture with its channels' masks (the game's own) as a plain 16-bit
// BMP without masks, which holds 5 bits of each channel, as some painters write them.
function withoutMasks(bmp) {
  const width = bmp.readInt32LE(18);
  const height = bmp.readInt32LE(22);
  const from = bmp.readUInt32LE(10);
  const stride = Math.ceil(width / 2) * 4;
  const out = Buffer.alloc(54 + stride * Math.abs(height));
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(16, 28);  // compression 0: no masks, 5-5-5
  for (let y = 0; y < Math.abs(height); y++) {
    for (let x = 0; x < width; x++) {
      const p = bmp.readUInt16LE(from + y * stride + 2 * x);
      out.writeUInt16LE(((p >> 11) << 10) | (((p >> 6) & 31) << 5) | (p & 31), 54 + y * stride + 2 * x);
    }
  }
  return out;
}

test('a 16-bit picture without colour masks shows the colours SDL reads in it', LIMIT, async () => {
  const copy = web.copyOfPage();
  const assets = mkdtempSync(join(tmpdir(), 'tessel-555-'));
  const references = new web.Frames(assets);
  try {
    const picture = withoutMasks(readFileSync(join(web.ROOT, TITLE)));
    cpSync(join(web.ROOT, 'res'), join(assets, 'res'), {recursive: true});
    writeFileSync(join(assets, TITLE), picture);
    // A picture of another kind than the game's own: the page leaves it to the game.
    writeFileSync(join(copy.folder, 'tessel-title.data'), picture);
    // The handheld's display keeps 6 bits of green where the browser keeps the picture's 5:
    // each channel within one step of 5 bits, where wrong masks would scramble the colours.
    const expected = references.title();
    await withTab({folder: copy.folder}, async ({tab, server}) => {
      await tab.goto(server.url);
      const until = Date.now() + 10000;
      let off;
      do {
        const seen = await web.canvasPixels(tab);
        off = seen.findIndex((value, i) => Math.abs(value - expected[i]) > 8);
      } while (off >= 0 && Date.now() < until);
      assert.equal(off, -1, 'the title in its 5-5-5 colours, at most a step of 5 bits off');
    });
  } finally {
    references.remove();
    copy.remove();
    rmSync(assets, {recursive: true, force: true});
  }
});

test('a damaged picture in the data file is missing to the game, which plays on', LIMIT, async () => {
  // The header gone: the title's picture cannot be decoded.
  await withSpoiltFile(TITLE, 64, async ({tab, server}, damaged) => {
    await tab.goto(server.url);
    await expectLine(tab, 'tessel: ModuleAbout::setup(): No background file.');
    await web.expectFrame(tab, damaged.title(), 'a black title');
    await tab.press('x');
    await web.expectFrame(tab, damaged.game(), 'the first game frame');
    const {lines, errors} = await tab.console();
    assert.deepEqual(web.gameLines(lines), [web.START_LINE, 'tessel: ModuleAbout::setup(): No background file.']);
    assert.deepEqual(errors, []);
  });
});

// A font the browser cannot take, or one the data does not hold, is missing to
// the game, which says so as on a desktop: never drawn in the browser's own font.
for (const [what, spoil] of [['the browser cannot take', Infinity], ['missing from the data', null]]) {
  test(`a font ${what} is missing to the game, which says so as on a desktop`, LIMIT, async () => {
    await withSpoiltFile('res/crystal.ttf', spoil, async ({tab, server}, fontless) => {
      await tab.goto(server.url);
      await web.enterGame(tab, fontless);
      await expectLine(tab, 'tessel: Toolkit::loadFont(): couldn\'t load font.');
      assert.deepEqual(web.gameLines((await tab.console()).lines).slice(0, 3), [web.START_LINE, 'tessel: Toolkit::loadFont(): couldn\'t load font.',
                                                          'tessel: Toolkit::drawString(): no font.']);
    });
  });
}
