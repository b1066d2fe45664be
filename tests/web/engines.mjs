// One way for the browser tests to drive each of the three engines a player has:
// Chromium through playwright-core, Firefox through puppeteer-core over WebDriver
// BiDi, and WebKit (WebKitGTK's MiniBrowser) through WebKitWebDriver's classic
// WebDriver, in an X server of its own. Debian's browsers and driver, nothing downloaded.
//
// A tab of any engine: goto(url), reload(), evaluate(fn, arg), waitFor(fn, arg),
// press/down/up(key), click(x, y, button), console() and close(). Keys are named
// as the browser names them ('ArrowDown', 'Escape', 'a'); points are the page's
// CSS pixels. Scripts to run before the page's go in with the page itself (the
// test server's inject), the same way in every engine.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { remote } from 'webdriverio';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// As root, and without the background services that this closed network refuses.
export const CHROMIUM = '/usr/bin/chromium';
export const CHROMIUM_FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                               '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const FIREFOX = '/usr/bin/firefox-esr';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const wait = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls check until it gives something true, which it returns; fails with what after timeout ms.
async function poll(check, what, timeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await wait(25);
  }
}

// What every tab does the same way, on the few calls each engine gives it.
class Tab {
  // A page that is loading again has nothing to ask for a moment: that look counts as a no.
  async waitFor(fn, arg, {timeout = 10000} = {}) {
    let failed = '';
    const look = () => this.evaluate(fn, arg).catch((error) => {
      failed = ` (the last look failed: ${error.message})`;
      return false;
    });
    return poll(look, () => `${fn}${failed}`, timeout);
  }
  async press(key) {
    await this.down(key);
    await this.up(key);
  }
}

// What a page printed to its console, as the engines that report it give it.
class ConsoleRecord {
  constructor() {
    this.lines = [];
    this.warnings = [];
    this.errors = [];
  }
  add(type, text) {
    this.lines.push(text);
    if (type === 'warning' || type === 'error') this.warnings.push(`${type}: ${text}`);
  }
  copy() {
    return {lines: [...this.lines], warnings: [...this.warnings], errors: [...this.errors]};
  }
}

// Playwright's page and puppeteer's are alike in all a tab needs.
class ProtocolTab extends Tab {
  constructor(context, page) {
    super();
    Object.assign(this, {context, page, record: new ConsoleRecord()});
    // Puppeteer names a warning 'warn', playwright 'warning'.
    page.on('console', (message) => this.record.add(message.type().replace(/^warn$/, 'warning'), message.text()));
    page.on('pageerror', (error) => this.record.errors.push(error.message));
  }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  down(key) { return this.page.keyboard.down(key); }
  up(key) { return this.page.keyboard.up(key); }
  click(x, y, button = 'left') { return this.page.mouse.click(x, y, {button}); }
  tap(x, y) { return this.page.touchscreen.tap(x, y); }
  async console() { return this.record.copy(); }
  close() { return this.context.close(); }
}

// WebDriver's codes for the keys that have no character of their own.
const WEBDRIVER_KEYS = {ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
                        Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004'};
const BUTTONS = {left: 0, middle: 1, right: 2};

// Classic WebDriver reports nothing of the console: the page's own recorder (CONSOLE_RECORDER) keeps it.
class WebDriverTab extends Tab {
  constructor(session) {
    super();
    this.session = session;
  }
  goto(url) { return this.session.url(url); }
  reload() { return this.session.refresh(); }
  evaluate(fn, arg) { return this.session.execute(fn, arg); }
  key(type, key) {
    return this.session.performActions([{type: 'key', id: 'keyboard', actions: [{type, value: WEBDRIVER_KEYS[key] || key}]}]);
  }
  down(key) { return this.key('keyDown', key); }
  up(key) { return this.key('keyUp', key); }
  async click(x, y, button = 'left') {
    await this.session.performActions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: [
      {type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
      {type: 'pointerDown', button: BUTTONS[button]}, {type: 'pointerUp', button: BUTTONS[button]}]}]);
    await this.session.releaseActions();
  }
  async console() {
    const kept = await this.evaluate(() => sessionStorage.getItem('tessel-test-console'));
    return kept ? JSON.parse(kept) : {lines: [], warnings: [], errors: []};
  }
  close() { return this.session.deleteSession(); }
}

// Kept in the tab's session storage, so that what a page said before a reload stays.
export const CONSOLE_RECORDER = `(() => {
  const KEY = 'tessel-test-console';
  const keep = (add) => {
    const all = JSON.parse(sessionStorage.getItem(KEY) || '{"lines":[],"warnings":[],"errors":[]}');
    add(all);
    sessionStorage.setItem(KEY, JSON.stringify(all));
  };
  for (const [method, type] of [['log', 'log'], ['info', 'info'], ['debug', 'debug'], ['warn', 'warning'], ['error', 'error']]) {
    const original = console[method].bind(console);
    console[method] = (...args) => {
      const text = args.map(String).join(' ');
      keep((all) => {
        all.lines.push(text);
        if (type === 'warning' || type === 'error') all.warnings.push(type + ': ' + text);
      });
      original(...args);
    };
  }
  addEventListener('error', (event) => keep((all) => all.errors.push(event.message)));
  addEventListener('unhandledrejection', (event) => keep((all) => all.errors.push(String(event.reason && event.reason.message || event.reason))));
})();`;

// A free TCP port on 127.0.0.1, for a driver that must be told one.
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

// A process of the browser's own, ended by its own pid however the test ends.
function started(command, args, options) {
  const child = spawn(command, args, options);
  child.once('error', () => {});
  return child;
}

// Xvfb on a display it chooses itself, which it writes on the descriptor it is given.
async function startXvfb() {
  const xvfb = started('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(`:${text.trim()}`);
    });
    xvfb.once('exit', (code) => fail(new Error(`Xvfb ended (${code}) before it gave a display`)));
  });
  return {display, stop: () => xvfb.kill('SIGKILL')};
}

async function chromiumBrowser() {
  const browser = await chromium.launch({executablePath: CHROMIUM, args: CHROMIUM_FLAGS});
  return {
    async newTab({width, height, touch = false}) {
      const context = await browser.newContext({viewport: {width, height}, ...(touch ? {hasTouch: true, isMobile: true} : {})});
      return new ProtocolTab(context, await context.newPage());
    },
    close: () => browser.close(),
  };
}

async function firefoxBrowser() {
  const browser = await puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true});
  return {
    async newTab({width, height, touch = false}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width, height, hasTouch: touch, isMobile: touch});
      return new ProtocolTab(context, page);
    },
    close: () => browser.close(),
  };
}

// Each tab is a MiniBrowser of its own (a session), with nothing kept from another.
async function webkitBrowser() {
  const x = await startXvfb();
  const port = await freePort();
  const driver = started('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                         {stdio: 'ignore', env: {...process.env, DISPLAY: x.display}});
  const capabilities = {browserName: 'MiniBrowser', 'wdio:enforceWebDriverClassic': true,
                        'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']}};
  const session = () => remote({hostname: '127.0.0.1', port, logLevel: 'silent', connectionRetryCount: 0,
                                 connectionRetryTimeout: 60000, capabilities});
  // The driver takes a moment to listen.
  const listening = () => fetch(`http://127.0.0.1:${port}/status`).then((answer) => answer.ok, () => false);
  await poll(listening, 'WebKitWebDriver', 20000);
  return {
    async newTab({width, height}) {
      const tab = new WebDriverTab(await session());
      // The window's size around a page of the size asked for: the browser's own bars take some of it.
      await tab.session.setWindowSize(width, height);
      const inner = await tab.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] !== width || inner[1] !== height)
        await tab.session.setWindowSize(2 * width - inner[0], 2 * height - inner[1]);
      return tab;
    },
    close() {
      driver.kill('SIGKILL');
      x.stop();
    },
  };
}

// The engine's browser: newTab({width, height, touch}) opens a tab with nothing of
// another's (cookies, storage, workers), its page that size, on a touch screen
// where touch is set; close() ends the browser.
export async function openBrowser(engine) {
  const open = {chromium: chromiumBrowser, firefox: firefoxBrowser, webkit: webkitBrowser}[engine];
  if (!open) throw new Error(`no engine ${engine}: one of ${ENGINES.join(', ')}`);
  return {engine, ...(await open())};
}

// Why an engine cannot be driven some way, where it cannot.
export const CANNOT = {
  webkit: {touch: 'WebKitGTK\'s WebDriver has no touch screen: it turns a finger into a mouse'},
};

// What the engine needs in the page itself: classic WebDriver hears nothing of the console.
export const pageScriptsFor = (engine) => (engine === 'webkit' ? [CONSOLE_RECORDER] : []);
