// Outside auditors' view of the page: axe-core's accessibility rules, on a
// phone and on a desktop, at the title and in a game. Not a violation at all.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import * as web from './support.mjs';

const frames = new web.Frames();
const LIMIT = {timeout: 90000};
let browser;
before(async () => { browser = await web.launch(); });
after(async () => {
  await browser.close();
  frames.remove();
});

const PHONE = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};

// Each violation in a line: the rule, its impact and where it was found.
async function violations(page) {
  const results = await new AxeBuilder({page}).analyze();
  return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const [name, context] of [['a phone', PHONE], ['a desktop', {}]]) {
  test(`axe finds nothing wrong on ${name}, at the title and in a game`, LIMIT, async () => {
    await web.withPage(browser, {context}, async ({page, server}) => {
      await page.goto(server.url);
      await web.expectFrame(page, frames.title(), 'the title');
      assert.deepEqual(await violations(page), [], 'at the title');
      await page.keyboard.press('x');
      await web.expectFrame(page, frames.game(), 'the first game frame');
      assert.deepEqual(await violations(page), [], 'in a game');
    });
  });
}
