// The tests' own clock in the page, the same in every engine: installed before
// the page's scripts, it runs with real time until a test stops it; then time
// stands, and timers set meanwhile fire only as the test moves time on.
//   await tab.evaluate((at) => tesselClock.pauseAt(at), when)
//   await tab.evaluate((ms) => tesselClock.runFor(ms), 99)
//   await tab.evaluate(() => tesselClock.resume())

function installClock() {
  const real = {setTimeout: window.setTimeout.bind(window), clearTimeout: window.clearTimeout.bind(window),
                date: Date.now.bind(Date), perf: performance.now.bind(performance)};
  // How far the clock is ahead of real time while it runs; where it stands while stopped.
  let ahead = 0;
  let stopped = null;
  // Timers set while the clock stands, by their ids (set apart from the browser's own):
  // each with when it is due on the performance clock.
  const timers = new Map();
  let nextId = 1e9;

  Date.now = () => (stopped ? stopped.date : real.date() + ahead);
  performance.now = () => (stopped ? stopped.perf : real.perf() + ahead);
  window.setTimeout = (fn, ms = 0, ...args) => {
    if (!stopped) return real.setTimeout(fn, ms, ...args);
    const id = nextId++;
    timers.set(id, {due: stopped.perf + Math.max(0, Number(ms) || 0), run: () => fn(...args)});
    return id;
  };
  window.clearTimeout = (id) => {
    const timer = timers.get(id);
    if (!timer) return real.clearTimeout(id);
    timers.delete(id);
    if (timer.real !== undefined) real.clearTimeout(timer.real);
  };

  const moveTo = (perf) => {
    stopped.date += perf - stopped.perf;
    stopped.perf = perf;
  };

  window.tesselClock = {
    // Time jumps to a Date.now() of at, and stands there.
    pauseAt(at) {
      const now = Date.now();
      stopped = {date: now, perf: performance.now()};
      moveTo(stopped.perf + (at - now));
    },
    // Time moves on by ms, each timer that falls due firing at its own time, in order.
    runFor(ms) {
      const until = stopped.perf + ms;
      for (;;) {
        let first = null;
        for (const [id, timer] of timers)
          if (timer.real === undefined && timer.due <= until && (!first || timer.due < first[1].due)) first = [id, timer];
        if (!first) break;
        timers.delete(first[0]);
        moveTo(Math.max(stopped.perf, first[1].due));
        first[1].run();
      }
      moveTo(until);
    },
    // Time runs again from where it stood; the timers still to come fire when due.
    resume() {
      ahead = stopped.date - real.date();
      const now = stopped.perf;
      stopped = null;
      for (const [id, timer] of timers)
        timer.real = real.setTimeout(() => {
          timers.delete(id);
          timer.run();
        }, Math.max(0, timer.due - now));
    },
  };
}

export const CLOCK = `(${installClock})();`;
