// The browser build's products: the page and its zip, whole or not at all, and
// scripts/web's one line where emscripten cannot be had.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { chmodSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { PAGE, ROOT } from './support.mjs';

const GAME = process.env.TESSEL_WEB_GAME;
const BUILD = process.env.TESSEL_WEB_BUILD;

function layOut(game, out) {
  return spawnSync('cmake', [`-DSOURCE=${join(ROOT, 'web')}`, `-DGAME=${game}`, `-DOUT=${out}`, '-DVERSION=1',
                             '-P', join(ROOT, 'cmake', 'web-page.cmake')], {encoding: 'utf8'});
}

test('the zip holds the page folder, file for file', () => {
  const listing = execFileSync('/usr/bin/python3', ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))',
                                                    join(BUILD, 'tessel-web.zip')], {encoding: 'utf8'});
  const zipped = listing.split('\n').filter((name) => name && !name.endsWith('/')).sort();
  assert.deepEqual(zipped, readdirSync(PAGE).map((name) => `tessel/${name}`).sort());
  for (const file of ['index.html', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
                      'tessel.js', 'tessel.wasm', 'tessel.data', 'tessel.files.json', 'tessel-title.data'])
    assert.ok(zipped.includes(`tessel/${file}`), `the zip has no ${file}`);
});

// The page asks for each next file as long before the one before it ends as a
// request waits, from what it knows of their sizes as a host sends them.
test('what the page takes a host to send of the title and of the game is within a tenth of the built files with gzip', () => {
  const html = readFileSync(join(PAGE, 'index.html'), 'utf8');
  const sent = (name) => gzipSync(readFileSync(join(PAGE, name))).length;
  for (const [constant, files] of [['TITLE_SENT_BYTES', ['tessel-title.data']], ['CODE_SENT_BYTES', ['tessel.js', 'tessel.wasm']]]) {
    const guess = Number(new RegExp(`var ${constant} = (\\d+);`).exec(html)[1]);
    const real = files.reduce((sum, name) => sum + sent(name), 0);
    assert.ok(Math.abs(guess - real) <= real / 10, `${constant} is ${guess}, where ${files.join(' and ')} take ${real} bytes with gzip`);
  }
});

test('a build that fails leaves neither a page nor a zip, and an old whole one stays as it was', () => {
  const out = mkdtempSync(join(tmpdir(), 'tessel-web-out-'));
  const game = mkdtempSync(join(tmpdir(), 'tessel-web-game-'));
  try {
    for (const file of ['tessel.js', 'tessel.data', 'tessel.files.json', 'tessel-title.data']) cpSync(join(GAME, file), join(game, file));
    const failed = layOut(game, out);
    assert.notEqual(failed.status, 0);
    assert.match(failed.stderr, /tessel: the web build made no tessel\.wasm/);
    assert.deepEqual(readdirSync(out), []);

    cpSync(join(GAME, 'tessel.wasm'), join(game, 'tessel.wasm'));
    assert.equal(layOut(game, out).status, 0);
    const whole = readdirSync(join(out, 'web')).sort();
    rmSync(join(game, 'tessel.wasm'));
    assert.notEqual(layOut(game, out).status, 0);
    assert.deepEqual(readdirSync(out).sort(), ['tessel-web.zip', 'web']);
    assert.deepEqual(readdirSync(join(out, 'web')).sort(), whole);
  } finally {
    rmSync(out, {recursive: true, force: true});
    rmSync(game, {recursive: true, force: true});
  }
});

test('scripts/web says in one line that emscripten is missing when it cannot be installed', () => {
  // A machine where nothing is installed and apt-get can install nothing.
  const bin = mkdtempSync(join(tmpdir(), 'tessel-no-apt-'));
  try {
    writeFileSync(join(bin, 'dpkg-query'), '#!/bin/sh\nexit 1\n');
    writeFileSync(join(bin, 'apt-get'), '#!/bin/sh\necho "E: Unable to locate package emscripten" >&2\nexit 100\n');
    writeFileSync(join(bin, 'sudo'), '#!/bin/sh\nexec "$@"\n');
    for (const tool of ['dpkg-query', 'apt-get', 'sudo']) chmodSync(join(bin, tool), 0o755);
    const run = spawnSync(join(ROOT, 'scripts', 'web'), [], {
      encoding: 'utf8', env: {...process.env, PATH: `${bin}:/usr/bin:/bin`}, timeout: 60000});
    assert.equal(run.status, 1);
    assert.equal(run.stdout, '');
    assert.equal(run.stderr, "tessel: the web build needs emscripten (Debian's package emscripten), and it could not be installed here\n");
  } finally {
    rmSync(bin, {recursive: true, force: true});
  }
});
