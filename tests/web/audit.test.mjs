// Lighthouse's view of the page, in Chromium, whose own it is: its
// accessibility, best practices and search engines' categories with its phone
// profile, each in full. (axe-core's rules run in every engine, in the axe
// suite; Lighthouse's performance score is measured by scripts/bench --web, never here.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startServer } from '../../tools/web_server.mjs';
import * as web from './support.mjs';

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
