// The browser test: serves the web build on 127.0.0.1, opens it in Debian's Chromium at a
// phone's size with touch, drags the left tray piece onto the board with touch events, checks
// the score is the piece's cells, reloads and checks the same board and score come back, and
// takes screenshots. Prints the gzipped size of everything the page loaded and the time of the
// first frame.
//
// Usage: node play.mjs [SITE_DIR [OUT_DIR]]   (default: build/web, build/web-test)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const out = path.resolve(process.argv[3] || path.join(here, '../../build/web-test'));
const kMaxTransferBytes = 1.5 * 1024 * 1024;
const kFirstFrameTargetMs = 1000;
const kPhone = {width: 393, height: 852, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.json': 'application/json',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// A static server that sends gzip, as any real host would, and counts what it sent.
function serve(root) {
  const sent = [];
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), {level: 9}));
    const body = gzipped.get(file);
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Content-Encoding': 'gzip', 'Content-Length': body.length, 'Cache-Control': 'no-cache'});
    res.end(body);
    sent.push({name, bytes: body.length});
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({server, sent})));
}

function fail(message) {
  console.error('web test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// One displayed frame of the page, so that steps wait for the game rather than for a clock.
const nextFrame = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
async function frames(page, n) {
  for (let i = 0; i < n; ++i) await nextFrame(page);
}

async function waitForPlaying(page) {
  await page.waitForFunction(() => {
    const s = window.quarn && window.quarn.state();
    return s && s.state === 'Playing';
  }, {timeout: 60000, polling: 100});
  // The tray's pieces slide in after the match starts.
  await frames(page, 90);
  return page.evaluate(() => window.quarn.state());
}

// A one-finger drag between two world points, a move each frame, as a player's finger.
async function touchDrag(page, cdp, from, to, moves = 18) {
  const a = await page.evaluate((x, y) => window.quarn.worldToPage(x, y), from.x, from.y);
  const b = await page.evaluate((x, y) => window.quarn.worldToPage(x, y), to.x, to.y);
  const point = t => [{x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(0)});
  await frames(page, 3);
  for (let i = 1; i <= moves; ++i) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(i / moves)});
    await nextFrame(page);
  }
  await frames(page, 12);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

const boardOf = s => JSON.stringify([...s.board.cells].sort((p, q) => p.y - q.y || p.x - q.x));

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) fail('no build in ' + site + ' (run scripts/web.sh)');
  fs.mkdirSync(out, {recursive: true});
  const {server, sent} = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  console.log('web test: serving ' + site + ' at ' + url);
  const browser = await puppeteer.launch({
    executablePath: process.env.QUARN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', m => console.log('  page: ' + m.text()));
    page.on('pageerror', e => errors.push(e.message));
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();

    await page.goto(url, {waitUntil: 'load'});
    const start = await waitForPlaying(page);
    const firstFrameMs = await page.evaluate(() => window.quarn.firstFrameMs);
    const loaded = sent.reduce((sum, r) => sum + r.bytes, 0);
    await page.screenshot({path: path.join(out, 'start.png')});
    if (start.score !== 0 || start.board.cells.length !== 0) fail('a first launch does not start on an empty board');

    const slot = start.tray[0];
    if (!slot.piece) fail('the left tray slot has no piece');
    const cells = slot.piece.offsets.length;
    // Onto the board's lower left quarter: empty, and no line can fill.
    await touchDrag(page, cdp, slot.world, {x: start.board.cell00.x + 2.5, y: start.board.cell00.y + 2.5});
    await page.waitForFunction(n => window.quarn.state().score === n, {timeout: 10000, polling: 50}, cells)
        .catch(() => fail('the score is not the piece\'s ' + cells + ' cells after the drag'));
    await frames(page, 60);
    const placed = await page.evaluate(() => window.quarn.state());
    if (placed.board.cells.length !== cells) fail('the board holds ' + placed.board.cells.length + ' cells, not ' + cells);
    await page.screenshot({path: path.join(out, 'placed.png')});
    console.log(`web test: placed a ${cells}-cell piece by touch, score ${placed.score}`);

    await page.reload({waitUntil: 'load'});
    const back = await waitForPlaying(page);
    if (back.score !== placed.score) fail(`after the reload the score is ${back.score}, not ${placed.score}`);
    if (boardOf(back) !== boardOf(placed)) fail('after the reload the board differs');
    await page.screenshot({path: path.join(out, 'reloaded.png')});
    console.log('web test: the reload brought back the same board and score');
    if (errors.length) fail('the page threw: ' + errors.join('; '));

    for (const r of sent.slice(0, sent.length)) if (r === undefined) break;
    console.log(`web test: transfer ${(loaded / 1048576).toFixed(2)} MB gzipped (target 1.5 MB): ` +
                [...new Set(sent.map(r => r.name))].join(' '));
    console.log(`web test: first frame ${Math.round(firstFrameMs)} ms after the page started loading (target ${kFirstFrameTargetMs} ms)`);
    if (loaded > kMaxTransferBytes) fail(`the page loads ${loaded} bytes gzipped, more than ${kMaxTransferBytes}`);
    console.log('web test: screenshots in ' + out);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(e => {
  if (!process.exitCode) console.error('web test: FAILED: ' + (e && e.stack || e));
  process.exitCode = 1;
});
