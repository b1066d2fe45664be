// One way for the browser tests to drive each of the three engines a player has:
// Chromium through playwright-core, Firefox through puppeteer-core over WebDriver
// BiDi, and WebKit (WebKitGTK's MiniBrowser) through WebKitWebDriver's classic
// WebDriver, in an X server of its own, or as a phone on Weston's headless
// compositor, whose touches come from the tests' own touch seat (seat/touch_seat.c).
// Debian's browsers, driver and compositor, nothing downloaded.
//
// A tab of any engine: goto(url), reload(), evaluate(fn, arg), waitFor(fn, arg),
// press/down/up(key), click(x, y, button), resize(width, height), screenshot(path),
// console() and close(); on a touch screen also fingerDown(id, x, y), fingerMove(id, x, y),
// fingerUp(id) and tap(x, y), and there resize only turns the screen in WebKit,
// whose phone is a compositor's screen. Keys are named as the browser names them
// ('ArrowDown', 'Escape', 'a'); points are the page's CSS pixels. Scripts to run before the page's go in with the page itself (the
// test server's inject), the same way in every engine.
import { execFileSync, spawn } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { coloursUpTo } from './png.mjs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
  async tap(x, y) {
    await this.fingerDown(0, x, y);
    await this.fingerUp(0);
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
  screenshot(path) { return this.page.screenshot({path}); }
  async console() { return this.record.copy(); }
  close() { return this.context.close(); }
}

// Chromium's fingers: the DevTools protocol's touch events, each with every finger still down.
class ChromiumTab extends ProtocolTab {
  constructor(context, page) {
    super(context, page);
    this.touching = new Map();
  }
  async touch(type, fingers) {
    if (!this.cdp) this.cdp = await this.context.newCDPSession(this.page);
    const touchPoints = [...fingers].map(([id, [x, y]]) => ({id, x, y}));
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  }
  fingerDown(id, x, y) {
    this.touching.set(id, [x, y]);
    return this.touch('touchStart', this.touching);
  }
  fingerMove(id, x, y) {
    this.touching.set(id, [x, y]);
    return this.touch('touchMove', this.touching);
  }
  // Chromium lifts the fingers a touchEnd names.
  async fingerUp(id) {
    await this.touch('touchEnd', [[id, this.touching.get(id)]]);
    this.touching.delete(id);
  }
  resize(width, height) { return this.page.setViewportSize({width, height}); }
}

// Firefox's fingers: WebDriver BiDi's touch pointers, one a finger.
class FirefoxTab extends ProtocolTab {
  constructor(context, page) {
    super(context, page);
    this.fingers = new Map();
  }
  async fingerDown(id, x, y) { this.fingers.set(id, await this.page.touchscreen.touchStart(x, y)); }
  fingerMove(id, x, y) { return this.fingers.get(id).move(x, y); }
  async fingerUp(id) {
    await this.fingers.get(id).end();
    this.fingers.delete(id);
  }
  resize(width, height) { return this.page.setViewport({...this.page.viewport(), width, height}); }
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
  screenshot(path) { return this.session.saveScreenshot(path); }
  // The window's size around a page of the size asked for: the browser's own bars take some of it.
  async resize(width, height) {
    let inner = await this.resizeWindow(width, height);
    if (inner[0] !== width || inner[1] !== height)
      inner = await this.resizeWindow(2 * width - inner[0], 2 * height - inner[1]);
    if (inner[0] !== width || inner[1] !== height)
      throw new Error(`the page is ${inner.join('×')} in a window made for ${width}×${height}`);
  }
  // The page's size once it has taken the window's new one, which it does a moment after
  // the driver has answered: until its resize event, it still tells the size before.
  async resizeWindow(width, height) {
    const rect = await this.session.getWindowRect();
    if (rect.width !== width || rect.height !== height) {
      // A page on its way to another may have no answer for a moment.
      await this.waitFor(() => {
        window.tesselResized = false;
        window.addEventListener('resize', () => { window.tesselResized = true; }, {once: true});
        return true;
      });
      await this.session.setWindowSize(width, height);
      await this.waitFor(() => window.tesselResized);
    }
    return this.waitFor(() => [innerWidth, innerHeight]);
  }
  async console() {
    const kept = await this.evaluate(() => sessionStorage.getItem('tessel-test-console'));
    return kept ? JSON.parse(kept) : {lines: [], warnings: [], errors: []};
  }
  // The browser stays for the next tab, on a blank page; the next test's page is at another
  // address, but what this one kept is gone anyway: its workers, caches and storage.
  async close() {
    await this.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
      for (const key of await caches.keys()) await caches.delete(key);
      localStorage.clear();
      sessionStorage.clear();
    }).catch(() => {});
    await this.session.url('about:blank');
  }
}

// What a phone's page has heard of the fingers: a touch the test sends is done once
// the page has heard it, or has loaded again because of it.
const TOUCH_LISTENER = `(() => {
  window.tesselTouch = {load: Math.random(), heard: 0};
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    window.addEventListener(type, (event) => { window.tesselTouch.heard += event.changedTouches.length; }, true);
})();`;

// WebKit as a phone: a window as large as Weston's screen, turned as the screen
// turns, with fingers from the compositor's touch seat. Weston numbers a screen's
// pixels as the page's CSS pixels, so a finger lands where the test points.
class PhoneTab extends WebDriverTab {
  constructor(session, phone) {
    super(session);
    this.phone = phone;
    this.at = new Map();
  }
  async touch(line) {
    const before = await this.evaluate(() => window.tesselTouch);
    this.phone.send(line);
    await this.waitFor((seen) => window.tesselTouch && (window.tesselTouch.load !== seen.load || window.tesselTouch.heard > seen.heard), before);
  }
  fingerDown(id, x, y) {
    this.at.set(id, [x, y]);
    return this.touch(`down ${id} ${x} ${y}`);
  }
  // A finger that stays where it is tells the page nothing.
  fingerMove(id, x, y) {
    const [x0, y0] = this.at.get(id);
    if (x0 === x && y0 === y) return Promise.resolve();
    this.at.set(id, [x, y]);
    return this.touch(`move ${id} ${x} ${y}`);
  }
  fingerUp(id) {
    this.at.delete(id);
    return this.touch(`up ${id}`);
  }
  // A phone is not resized but turned: its width and height change places.
  async resize(width, height) {
    const turned = this.phone.turnedTo(width, height);
    if (turned === undefined) throw new Error(`a ${this.phone.width}x${this.phone.height} phone cannot be ${width}x${height}`);
    this.phone.send(`turn ${turned}`);
    await this.waitFor((size) => innerWidth === size[0] && innerHeight === size[1], [width, height]);
  }
  // The compositor's own picture of its screen, as the player sees it: WebKitWebDriver's leaves the canvas black.
  screenshot(path) { return this.phone.screenshot(path); }
  // The next tab on the phone finds no finger down and the screen upright.
  async close() {
    for (const id of this.at.keys()) this.phone.send(`up ${id}`);
    this.at.clear();
    await super.close();
    if (this.phone.turned) await this.resize(this.phone.width, this.phone.height);
  }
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
  // With no window manager the keys go to the window the pointer went into last: the
  // browser's window lies at the screen's corner, whatever its size, and the pointer goes there.
  const pointToCorner = () => execFileSync('xdotool', ['mousemove', '1900', '1060', 'mousemove', '1', '1'],
                                           {env: {...process.env, DISPLAY: display}});
  return {display, pointToCorner, stop: () => xvfb.kill('SIGKILL')};
}

async function chromiumBrowser() {
  const browser = await chromium.launch({executablePath: CHROMIUM, args: CHROMIUM_FLAGS});
  return {
    async newTab({width, height, ratio = 1, touch = false}) {
      const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: ratio,
                                                ...(touch ? {hasTouch: true, isMobile: true} : {})});
      return new ChromiumTab(context, await context.newPage());
    },
    close: () => browser.close(),
  };
}

// What a touch screen is to Firefox is the whole browser's (its pointer, for the
// page's media queries, and its touch events): a touch screen's tab is in a Firefox of its own.
const FIREFOX_TOUCH_SCREEN = {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
                              'dom.w3c_touch_events.enabled': 1};

// Full screen at once, as a test needs it: a press during the change of a busy browser was lost.
const FIREFOX_PREFS = {'full-screen-api.transition-duration.enter': '0 0', 'full-screen-api.transition-duration.leave': '0 0',
                       'full-screen-api.warning.timeout': 0};

async function firefoxBrowser() {
  const launch = (prefs) => puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true,
                                              extraPrefsFirefox: {...FIREFOX_PREFS, ...prefs}});
  const browser = await launch({});
  let touchBrowser = null;
  return {
    async newTab({width, height, ratio = 1, touch = false}) {
      if (touch && !touchBrowser) touchBrowser = await launch(FIREFOX_TOUCH_SCREEN);
      const context = await (touch ? touchBrowser : browser).createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch});
      return new FirefoxTab(context, page);
    },
    async close() {
      await browser.close();
      if (touchBrowser) await touchBrowser.close();
    },
  };
}

// WebKitWebDriver on a display, X's (DISPLAY) or Wayland's, with its MiniBrowser
// (a session) started with args; stop() ends both.
async function webkitSession(display, args) {
  const port = await freePort();
  const driver = started('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {stdio: 'ignore', env: display});
  const capabilities = {browserName: 'MiniBrowser', 'wdio:enforceWebDriverClassic': true,
                        'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation', ...args]}};
  try {
    // The driver takes a moment to listen.
    const listening = () => fetch(`http://127.0.0.1:${port}/status`).then((answer) => answer.ok, () => false);
    await poll(listening, 'WebKitWebDriver', 20000);
    const session = await remote({hostname: '127.0.0.1', port, logLevel: 'silent', connectionRetryCount: 0, capabilities});
    const stop = async () => {
      await session.deleteSession().catch(() => {});
      driver.kill('SIGKILL');
    };
    return {session, stop};
  } catch (error) {
    driver.kill('SIGKILL');
    throw error;
  }
}

// The environment of a program on a display alone: X's or Wayland's, never both.
function onDisplay(display) {
  const env = {...process.env, ...display};
  for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'GDK_BACKEND'])
    if (!(name in display)) delete env[name];
  return env;
}

// A phone's screen: Weston's headless compositor width by height CSS pixels, ratio
// device pixels to each, with the touch seat (TESSEL_TOUCH_SEAT) where touch is set.
// send(line) gives the seat a line; turnedTo(width, height) is the turn to that size.
async function startPhone({width, height, ratio, touch}) {
  const seat = process.env.TESSEL_TOUCH_SEAT;
  if (touch && !(seat && existsSync(seat))) throw new Error(`no touch seat for Weston at ${seat} (TESSEL_TOUCH_SEAT)`);
  const runtime = mkdtempSync(join(tmpdir(), 'tessel-phone-'));
  const fifo = join(runtime, 'fingers');
  execFileSync('mkfifo', ['-m', '600', fifo]);
  const socket = 'wayland-phone';
  const weston = started('weston', ['--backend=headless-backend.so', '--shell=kiosk-shell.so', '--use-pixman',
                                    `--width=${width}`, `--height=${height}`, `--scale=${ratio}`, `--socket=${socket}`,
                                    '--idle-time=0', '--debug', `--log=${join(runtime, 'weston.log')}`, ...(touch ? [`--modules=${seat}`] : [])],
                         {stdio: 'ignore', env: {...process.env, XDG_RUNTIME_DIR: runtime, TESSEL_TOUCH_FIFO: fifo}});
  let writer = -1;
  const stop = () => {
    weston.kill('SIGKILL');
    if (writer >= 0) closeSync(writer);
    rmSync(runtime, {recursive: true, force: true});
  };
  try {
    await poll(() => existsSync(join(runtime, socket)) || weston.exitCode !== null, 'Weston\'s socket', 20000);
    if (weston.exitCode !== null) throw new Error(`Weston ended (${weston.exitCode}) before it gave a screen`);
    // Weston holds the FIFO open itself: a writer never waits.
    if (touch) writer = openSync(fifo, 'w');
  } catch (error) {
    stop();
    throw error;
  }
  const phone = {
    width, height, ratio, touch, turned: 0,
    display: {WAYLAND_DISPLAY: socket, XDG_RUNTIME_DIR: runtime, GDK_BACKEND: 'wayland'},
    send(line) {
      writeSync(writer, `${line}\n`);
      const turn = /^turn (\d+)$/.exec(line);
      if (turn) phone.turned = Number(turn[1]);
    },
    // weston-screenshooter, which Weston's --debug allows, names its picture by the
    // time. A browser just started shows the page a moment after the page is
    // ready: until then its window is bare, its own grey and a blank page, where
    // any page of the game's has many colours; and the page's later frames follow
    // it on the screen: the picture is the one that two shots in a row agree on.
    async screenshot(path) {
      let last = null;
      const shoot = () => {
        const folder = mkdtempSync(join(runtime, 'shot-'));
        try {
          execFileSync('weston-screenshooter', [], {cwd: folder, env: onDisplay(phone.display), stdio: 'ignore'});
          const shot = readFileSync(join(folder, readdirSync(folder)[0]));
          const settled = last && shot.equals(last) && coloursUpTo(shot, 2) > 2;
          last = shot;
          return settled && shot;
        } finally {
          rmSync(folder, {recursive: true, force: true});
        }
      };
      writeFileSync(path, await poll(shoot, 'the page on the phone\'s screen', 10000));
    },
    turnedTo(w, h) {
      if (w === width && h === height) return 0;
      if (w === height && h === width) return 90;
      return undefined;
    },
    stop,
  };
  return phone;
}

// Whether WebKit's tab for a screen is a phone's: a touch screen, or pixels other than the X server's.
const isPhone = ({ratio = 1, touch = false}) => touch || ratio !== 1;

// The suite's MiniBrowser on its X server, one session for every tab of a desktop:
// one started for each tab sometimes never answered on a busy machine. A phone's
// tab is a MiniBrowser in full screen on a phone of its own, kept while the next
// tab is on the same phone: a window smaller than MiniBrowser's toolbar ends it.
async function webkitBrowser() {
  let desktop = null;
  let phone = null;
  const closePhone = async () => {
    if (!phone) return;
    await phone.browser.stop();
    phone.screen.stop();
    phone = null;
  };
  return {
    async newTab(screen) {
      const {width, height, ratio = 1, touch = false} = screen;
      if (isPhone(screen)) {
        const key = JSON.stringify([width, height, ratio, touch]);
        if (phone && phone.key !== key) await closePhone();
        if (!phone) {
          const opened = await startPhone({width, height, ratio, touch});
          try {
            phone = {key, screen: opened, browser: await webkitSession(onDisplay(opened.display), ['--full-screen'])};
          } catch (error) {
            opened.stop();
            throw error;
          }
        }
        return new PhoneTab(phone.browser.session, phone.screen);
      }
      if (!desktop) {
        const x = await startXvfb();
        try {
          desktop = {x, ...(await webkitSession(onDisplay({DISPLAY: x.display}), []))};
        } catch (error) {
          x.stop();
          throw error;
        }
      }
      const tab = new WebDriverTab(desktop.session);
      await tab.resize(width, height);
      desktop.x.pointToCorner();
      return tab;
    },
    async close() {
      await closePhone();
      if (desktop) {
        await desktop.stop();
        desktop.x.stop();
      }
    },
  };
}

// The engine's browser: newTab({width, height, ratio, touch}) opens a tab with
// nothing of another's (cookies, storage, workers), its page that size, ratio
// device pixels to a CSS pixel, on a touch screen where touch is set; close()
// ends the browser.
export async function openBrowser(engine) {
  const open = {chromium: chromiumBrowser, firefox: firefoxBrowser, webkit: webkitBrowser}[engine];
  if (!open) throw new Error(`no engine ${engine}: one of ${ENGINES.join(', ')}`);
  return {engine, ...(await open())};
}

// Why an engine cannot be a screen ({width, height, ratio, touch} as newTab takes
// them), or false where it can.
const PHONE_NARROWEST = 335;
export function cannotBe(engine, screen) {
  const {width, ratio = 1} = screen;
  if (engine !== 'webkit' || !isPhone(screen)) return false;
  if (!Number.isInteger(ratio)) return `Weston's screens have a whole number of device pixels to a CSS pixel, not ${ratio}`;
  if (width < PHONE_NARROWEST) return `MiniBrowser's window is no narrower than its toolbar, ${PHONE_NARROWEST} CSS pixels, where this screen is ${width}`;
  return false;
}

// What the engine needs in the page itself: classic WebDriver hears nothing of the
// console, and a phone's touches are done once the page has heard them.
export const pageScriptsFor = (engine) => (engine === 'webkit' ? [CONSOLE_RECORDER, TOUCH_LISTENER] : []);
