// Serves tessel's web page from a folder on 127.0.0.1, as any static host would.
//   node tools/web_server.mjs FOLDER [PORT]    (a free port when none is given)
// The browser tests use it too, through startServer().
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Compressed where the browser takes it and a static host would: everything but the pictures.
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.webmanifest', '.json']);

// The folder may be changed while serving: a test swaps one version of the page for another.
// Files are served to be checked again at each use, or kept for a while as many static hosts let them be;
// with gzip, compressed as most static hosts serve them. A test may have scripts
// of its own run before the page's (inject: each goes first in every HTML file's
// head), may take the host off the network (offline(true): every request's
// connection is dropped unanswered, as where there is no network), may drop the
// connections of some files alone (drop), and may hold some files back, as a slow
// network would, until it lets them through.
export async function startServer(folder, port = 0, {gzip = false, inject = []} = {}) {
  let root = resolve(folder);
  let caching = 'no-cache';
  let offline = false;
  let held = null;
  let dropped = new Set();
  const injected = inject.map((script) => `<script>${script}</script>`).join('');
  const server = createServer(async (request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      path = null;
    }
    let file = path === null ? null : resolve(join(root, path));
    // Nothing outside the folder is served, whatever the request's path says.
    if (file === null || (file !== root && !file.startsWith(root + sep))) {
      response.writeHead(404).end();
      return;
    }
    if (dropped.has(basename(file))) {
      request.socket.destroy();
      return;
    }
    if (held && held.names.has(basename(file))) await held.gate;
    try {
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let body = await readFile(file);
      if (injected && extname(file) === '.html') body = Buffer.from(String(body).replace('<head>', `<head>${injected}`));
      const headers = {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': caching};
      if (gzip && COMPRESSED.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setFolder(next) { root = resolve(next); },
    keepFor(seconds) { caching = `max-age=${seconds}`; },
    offline(off) {
      offline = off;
      if (off) server.closeAllConnections();
    },
    drop(...names) { dropped = new Set(names); },
    holdBack(...names) {
      let open;
      const gate = new Promise((done) => { open = done; });
      held = {names: new Set(names), gate, open};
    },
    letThrough() {
      if (held) held.open();
      held = null;
    },
    close() {
      this.letThrough();
      server.closeAllConnections();
      return new Promise((done) => server.close(done));
    },
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/web_server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const served = await startServer(folder, Number(port || 0));
  console.log(`tessel: the page is at ${served.url} (Ctrl-C stops the server)`);
}
