// axe-core's accessibility rules on the page in each engine, on a phone and on
// a desktop, at the title and in a game: not a violation at all.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteEngine();
const {frames} = suite;
const LIMIT = {timeout: 90000};
const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const PHONE = {width: 390, height: 844, ratio: 3, touch: true};
const DESKTOP = {width: 1280, height: 720};

// Each violation in a line: the rule, its impact and where it was found.
const violations = (tab) => tab.evaluate(async () => (await window.axe.run()).violations
  .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));

for (const [name, screen] of [['a phone', PHONE], ['a desktop', DESKTOP]]) {
  test(`axe finds nothing wrong on ${name}, at the title and in a game`, {...LIMIT, skip: web.cannotBe(screen)}, async () => {
    await web.withTab(suite.browser, {...screen, init: [AXE]}, async ({tab, server}) => {
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, 'the title');
      assert.deepEqual(await violations(tab), [], 'at the title');
      await tab.press('x');
      await web.expectFrame(tab, frames.game(), 'the first game frame');
      assert.deepEqual(await violations(tab), [], 'in a game');
    });
  });
}
