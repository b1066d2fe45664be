// Offline play in each engine: a page loaded once plays again without the
// network and says nothing of it; an offline copy that cannot be kept is said
// once; the worker itself serves the page where the browser has no static
// routes; a new version replaces the old one and its cache.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import * as web from './support.mjs';

const suite = web.suiteEngine();
const {frames} = suite;
const LIMIT = {timeout: 90000};

const withTab = (options, body) => web.withTab(suite.browser, options, body);
const wait = (ms) => new Promise((done) => setTimeout(done, ms));

const enterGame = (tab) => web.enterGame(tab, frames);

// Once the worker controls the page, its copy is whole.
const offlineReady = (tab) => tab.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller)
    await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  return true;
});

// Waits until the visit's check for a new version of the page is done, whatever it found.
const versionChecked = (tab) => tab.waitFor(() => document.body.dataset.offline === 'checked');

test('a page loaded once plays again without the network, with nothing to warn of', LIMIT, async () => {
  await withTab({}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await offlineReady(tab);
    server.offline(true);
    await tab.reload();
    await enterGame(tab);
    // The check for a new version fails without the network, and that is no fault.
    await versionChecked(tab);
    assert.deepEqual((await tab.console()).warnings, []);
  });
});

// The page waits for its first paint before it asks the network for anything;
// a visit that the offline copy serves has no network to share, and begins at
// once: here the browser never tells of a paint on such a visit.
const NO_WORD_WHEN_SERVED_OFFLINE = `(() => {
  if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return;
  PerformanceObserver.prototype.observe = function() {};
  window.requestAnimationFrame = function() { return 0; };
})();`;
test('a visit that the offline copy serves begins without waiting for the page\'s paint', LIMIT, async () => {
  await withTab({init: [NO_WORD_WHEN_SERVED_OFFLINE]}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await offlineReady(tab);
    server.offline(true);
    await tab.reload();
    await web.expectTitle(tab, frames, 'the title, served offline');
  });
});

test('an offline copy that cannot be kept is said once', LIMIT, async () => {
  // A file the worker keeps is gone from the host, so its copy cannot be made whole.
  const withoutIcon = (folder) => rmSync(join(folder, 'icon-512.png'));
  await web.withChangedPage(suite.browser, withoutIcon, {}, async ({tab, server}) => {
    await tab.goto(server.url);
    await enterGame(tab);
    await versionChecked(tab);
    const said = async () => (await tab.console()).warnings.filter((line) => line.includes('tessel: no offline play'));
    while ((await said()).length === 0) await wait(50);
    // The visit's own check for a new version tries the install again, and fails again, without a word.
    await tab.waitFor(() => navigator.serviceWorker.getRegistration().then((r) => !r || !r.installing));
    assert.deepEqual(await said(), ['warning: tessel: no offline play (its copy could not be kept).']);
  });
});

test('without the browser\'s static routes the worker itself serves the page offline, at an address with a query too', LIMIT, async () => {
  // Chromium answers from the cache by the worker's static routes, so the worker's own
  // handler, which other browsers use, only answers there where the routes are not to be had.
  const withoutRoutes = (folder) => {
    const worker = join(folder, 'sw.js');
    const code = readFileSync(worker, 'utf8');
    assert.ok(code.includes('if (event.addRoutes)'));
    writeFileSync(worker, code.replace('if (event.addRoutes)', 'if (false)'));
  };
  await web.withChangedPage(suite.browser, withoutRoutes, {}, async ({tab, server}) => {
    await tab.goto(server.url);
    await web.expectTitle(tab, frames, 'the title');
    await offlineReady(tab);
    server.offline(true);
    await tab.goto(server.url + '?from=home-screen');
    await enterGame(tab);
  });
});

test('a new version of the page replaces the old one and its cache', LIMIT, async () => {
  const first = web.copyOfPage();
  const source = mkdtempSync(join(tmpdir(), 'tessel-web-source-'));
  const built = mkdtempSync(join(tmpdir(), 'tessel-web-next-'));
  try {
    await withTab({folder: first.folder}, async ({tab, server}) => {
      // A host that lets the browser keep its files for an hour: the new version's
      // worker must still store the new files, not the browser's copies of the old.
      server.keepFor(3600);
      await tab.goto(server.url);
      await web.expectTitle(tab, frames, 'the title');
      await offlineReady(tab);
      // Another part of the same site keeps a cache of its own, which no version of the game touches.
      await tab.evaluate(() => caches.open('another-app').then(() => true));
      const all = () => tab.evaluate(() => caches.keys());
      const ours = async () => (await all()).filter((key) => key !== 'another-app');
      const [oldCache] = await ours();

      // The next version: the page's sources with one change, laid out as the build does.
      cpSync(join(web.ROOT, 'web'), source, {recursive: true});
      const index = join(source, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>tessel</h1>', '<h1>tessel, version two</h1>'));
      execFileSync('cmake', [`-DSOURCE=${source}`, `-DGAME=${process.env.TESSEL_WEB_GAME}`, `-DOUT=${built}`,
                             '-DVERSION=next', '-P', join(web.ROOT, 'cmake', 'web-page.cmake')], {stdio: 'ignore'});
      server.setFolder(join(built, 'web'));

      // The next visit finds the new worker, which takes the old one's place
      // and its cache's; the visit after that shows the new page.
      await tab.reload();
      const until = Date.now() + 30000;
      let now;
      do {
        await wait(100);
        now = await ours();
      } while ((now.length !== 1 || now[0] === oldCache) && Date.now() < until);
      assert.equal(now.length, 1, `caches left: ${now}`);
      assert.notEqual(now[0], oldCache, 'the old version stayed');
      assert.ok((await all()).includes('another-app'), 'the site\'s other cache was deleted');
      await tab.reload();
      assert.equal(await tab.evaluate(() => document.querySelector('h1').textContent), 'tessel, version two');
      await web.expectTitle(tab, frames, 'the title of the new version');
    });
  } finally {
    first.remove();
    rmSync(source, {recursive: true, force: true});
    rmSync(built, {recursive: true, force: true});
  }
});
