// Outside auditors' view of the page: axe-core's accessibility rules, on a
// phone and on a desktop, at the title and in a game, with not a violation at
// all; and Lighthouse's accessibility, best practices and search engines'
// categories with its phone profile, each in full. (Its performance score is
// measured by scripts/bench --web, never here.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import AxeBuilder from '@axe-core/playwright';
import { startServer } from '../../tools/web_server.mjs';
import * as web from './support.mjs';

const suite = web.suiteBrowser();
const {frames} = suite;
const LIMIT = {timeout: 90000};

const PHONE = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};

// Each violation in a line: the rule, its impact and where it was found.
async function violations(page) {
  const results = await new AxeBuilder({page}).analyze();
  return results.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const [name, context] of [['a phone', PHONE], ['a desktop', {}]]) {
  test(`axe finds nothing wrong on ${name}, at the title and in a game`, LIMIT, async () => {
    await web.withPage(suite.browser, {context}, async ({page, server}) => {
      await page.goto(server.url);
      await web.expectFrame(page, frames.title(), 'the title');
      assert.deepEqual(await violations(page), [], 'at the title');
      await page.keyboard.press('x');
      await web.expectFrame(page, frames.game(), 'the first game frame');
      assert.deepEqual(await violations(page), [], 'in a game');
    });
  });
}

// Every audit of a category that fell short, with its score.
function shortfalls(lhr, category) {
  return lhr.categories[category].auditRefs
    .map((ref) => lhr.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative' &&
            audit.scoreDisplayMode !== 'notApplicable' && audit.scoreDisplayMode !== 'manual')
    .map((audit) => `${audit.id}: ${audit.score} ${audit.title}`);
}

test('Lighthouse scores the page in full for accessibility, best practices and search engines', {timeout: 180000}, async () => {
  const server = await startServer(web.PAGE);
  try {
    const categories = ['accessibility', 'best-practices', 'seo'];
    const lhr = await web.lighthouseReport(server.url, categories);
    for (const category of categories)
      assert.deepEqual([lhr.categories[category].score, shortfalls(lhr, category)], [1, []], category);
  } finally {
    await server.close();
  }
});
