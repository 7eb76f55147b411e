// The browser test: serves the web build on 127.0.0.1, opens it in Debian's Chromium at a
// phone's size with touch, drags the left tray piece onto the board with touch events, checks
// the score is the piece's cells, places the middle piece by keyboard (2, arrows, Enter), reloads and checks the same board and score come back, then
// stops the server and reloads again: the installed service worker must bring the game back
// with no network. Checks the manifest, takes screenshots, and prints the gzipped size of
// everything the page loaded and the time of its first frame. Ads: a page with no ad script is
// served by the demo network; a page given a stand-in for the H5 Games Ads script (adConfig,
// adBreak) takes that path, and a booster's rewarded video watched there grants the booster.
//
// Usage: node play.mjs [SITE_DIR [OUT_DIR]]   (default: build/web, build/web-test)
import {execFileSync} from 'node:child_process';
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

// The headers a release asks its host for (its `_headers` file: a path, then its headers
// indented), so the page is tried under its own security policy and caching.
function releaseHeaders(root) {
  const file = path.join(root, '_headers');
  const byPath = new Map();
  if (!fs.existsSync(file)) return byPath;
  let current = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.trim()) continue;
    if (!/^\s/.test(line)) byPath.set(current = line.trim(), {});
    else if (current) {
      const colon = line.indexOf(':');
      byPath.get(current)[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
  }
  return byPath;
}

// A static server that sends gzip, as any real host would, and counts what it sent.
function serve(root) {
  const sent = [];
  const gzipped = new Map();
  const extra = releaseHeaders(root);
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
                        'Content-Encoding': 'gzip', 'Content-Length': body.length, 'Cache-Control': 'no-cache',
                        ...(extra.get(name) || {})});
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

// Until the match plays; a returning player's demo app-open ad on the way is closed by touch
// once its close button is up, as a player would.
async function waitForPlaying(page, cdp) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const s = await page.evaluate(() => window.quarn && window.quarn.state());
    if (s && s.state === 'Playing' && !s.ads.overlay) break;
    if (Date.now() > deadline) fail('the match never started (state ' + (s && s.state) + ')');
    if (s && s.ads.overlay && s.ads.overlay.closeShown) {
      const shot = path.join(out, 'demo-ad.png');
      if (!fs.existsSync(shot)) await page.screenshot({path: shot});
      await tapTarget(page, cdp, 'AdCloseButton');
    } else await new Promise(r => setTimeout(r, 100));
  }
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

// A finger's tap on a named target of the state document, once it can be tapped.
async function tapTarget(page, cdp, name) {
  const target = await page.waitForFunction(n => {
    const t = window.quarn.state().targets.find(t => t.name === n && t.interactive);
    return t && t.world;
  }, {timeout: 10000, polling: 50}, name).then(h => h.jsonValue()).catch(() => fail(`no target '${name}' to tap`));
  const at = await page.evaluate((x, y) => window.quarn.worldToPage(x, y), target.x, target.y);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y, id: 1}]});
  await frames(page, 3);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await frames(page, 3);
}

// The colour of one pixel (page CSS pixels) of a screenshot, read on a blank page of its own
// (the game's page allows no data: pictures).
async function pixelOf(browser, png, x, y, scale) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64, x, y) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = img.width;
      canvas.height = img.height;
      const g = canvas.getContext('2d');
      g.drawImage(img, 0, 0);
      return Array.from(g.getImageData(x, y, 1, 1).data);
    }, Buffer.from(png).toString('base64'), Math.round(x * scale), Math.round(y * scale));
  } finally {
    await page.close();
  }
}

// A returning player, once per page's session: the tutorial done and the ads question answered.
function seedReturningPlayer() {
  if (sessionStorage.getItem('quarn-test-seeded')) return;
  sessionStorage.setItem('quarn-test-seeded', '1');
  localStorage.setItem('quarn-prefs', JSON.stringify(
      {generation: 1, ints: {prefs_shown_tutorial: 1, prefs_ads_consent: 1}, floats: {}, texts: {}}));
}

// A stand-in for the H5 Games Ads script: ready at once, no preroll or next ad to give, and a
// rewarded video offered on every reward break, watched through as soon as it is shown.
function standInAdScript() {
  const record = window.quarnAdBreaks = [];
  window.adConfig = o => setTimeout(() => o.onReady && o.onReady(), 0);
  window.adBreak = o => {
    record.push(o.type);
    setTimeout(() => {
      if (o.type !== 'reward') return o.adBreakDone({breakStatus: 'noAdPreloaded'});
      o.beforeReward(() => {
        o.beforeAd();
        setTimeout(() => {
          o.adViewed();
          o.afterAd();
          o.adBreakDone({breakStatus: 'viewed'});
        }, 100);
      });
    }, 0);
  };
}

// The H5 path: a fresh context whose page has the stand-in script; watching the rotate
// booster's video there adds one rotation.
async function playWithAdScript(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('console', m => console.log('  h5 page: ' + m.text()));
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();
    await page.evaluateOnNewDocument(seedReturningPlayer);
    await page.evaluateOnNewDocument(standInAdScript);
    await page.goto(url, {waitUntil: 'load'});
    const start = await waitForPlaying(page, cdp);
    if (start.ads.network !== 'h5') fail(`with an ad script the ad network is '${start.ads.network}', not 'h5'`);
    await page.waitForFunction(() => window.quarn.state().ads.loaded.rewarded, {timeout: 20000, polling: 100})
        .catch(() => fail('the ad script\'s rewarded video was never loaded'));
    const before = (await page.evaluate(() => window.quarn.state())).boosters.rotate;
    await tapTarget(page, cdp, 'Buy Rotate');
    await tapTarget(page, cdp, 'WatchButton');
    await page.waitForFunction(n => window.quarn.state().boosters.rotate === n, {timeout: 10000, polling: 50}, before + 1)
        .catch(() => fail('the watched rewarded video did not grant the rotate booster'));
    const breaks = await page.evaluate(() => window.quarnAdBreaks);
    if (!breaks.includes('reward')) fail('the booster video asked the ad script for no reward break');
    await page.screenshot({path: path.join(out, 'h5-rewarded.png')});
    console.log(`web test: with an ad script the H5 path served (breaks ${breaks.join(', ')}); the rewarded video granted the booster`);
  } finally {
    await context.close();
  }
}

// ---- The daily challenge and Share ----

const kDailyDay = '2027-01-03';

// The day's first tray as the native rules deal it ("tray 1: 1@0 15@90 9@90"), from the native
// quarn-sim named by QUARN_SIM; '' without one.
function nativeFirstTray() {
  const sim = process.env.QUARN_SIM;
  if (!sim) return '';
  const line = execFileSync(sim, ['--daily-tray', kDailyDay], {encoding: 'utf8', timeout: 30000}).trim();
  if (!/^tray 1: [0-9]+@[0-9]+ [0-9]+@[0-9]+ [0-9]+@[0-9]+$/.test(line)) fail(`quarn-sim printed '${line}' for the daily's tray`);
  return line;
}

// A stand-in for the page's sharing: navigator.share records what it is given (the file's type,
// size and first bytes, the text and the link); canShare says yes only when the page asks for
// `quarnCanShare`. The clipboard records the text, and an <a download> click records the object
// URL's bytes instead of saving a file.
function standInSharing(canShareFiles) {
  const seen = window.quarnShared = {shares: [], downloads: [], clipboard: []};
  const fileInfo = async blob => ({type: blob.type, size: blob.size,
                                   head: [...new Uint8Array(await blob.slice(0, 8).arrayBuffer())]});
  Object.defineProperty(Navigator.prototype, 'canShare', {configurable: true,
    value: data => canShareFiles && !!data && Array.isArray(data.files) && data.files.length === 1});
  Object.defineProperty(Navigator.prototype, 'share', {configurable: true, value: async data => {
    const file = data.files && data.files[0];
    seen.shares.push({name: file && file.name, text: data.text, url: data.url || '', ...(file ? await fileInfo(file) : {})});
  }});
  const clipboard = {writeText: async text => { seen.clipboard.push(text); }};
  Object.defineProperty(Navigator.prototype, 'clipboard', {configurable: true, get: () => clipboard});
  // The page's security policy lets it fetch no blob: address, so the stand-in keeps each one's blob.
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = blob => {
    const url = createObjectURL.call(URL, blob);
    blobs.set(url, blob);
    return url;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function() {
    if (!this.download) return click.call(this);
    const record = {name: this.download, url: this.href};
    seen.downloads.push(record);
    const blob = blobs.get(this.href);
    if (!blob) return Object.assign(record, {read: true, error: 'not an object URL of the page'});
    fileInfo(blob).then(info => Object.assign(record, info, {read: true}));
  };
}

// The daily of a fixed day (?date=): the calendar button opens the daily screen at that day, its
// Play starts the challenge, whose first tray is the one the rules deal (as quarn-sim prints
// it), and one piece is placed by touch.
async function playDailyMove(browser, url, expectedTray) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('console', m => console.log('  daily page: ' + m.text()));
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();
    await page.evaluateOnNewDocument(seedReturningPlayer);
    await page.goto(`${url}?date=${kDailyDay}`, {waitUntil: 'load'});
    const start = await waitForPlaying(page, cdp);
    if (start.daily.today !== kDailyDay) fail(`with ?date=${kDailyDay} the daily is ${JSON.stringify(start.daily)}`);
    await tapTarget(page, cdp, 'Calendar Button');
    await page.waitForFunction(d => { const s = window.quarn.state().dailyScreen; return s && s.shown && s.today === d; },
                               {timeout: 10000, polling: 50}, kDailyDay)
        .catch(() => fail('the calendar button did not open the daily screen at ' + kDailyDay));
    await frames(page, 40);
    const screen = (await page.evaluate(() => window.quarn.state())).dailyScreen;
    if (screen.month !== 'JANUARY 2027' || !screen.playButton) fail(`the daily screen shows '${screen.month}', Play ${screen.playButton}`);
    await page.screenshot({path: path.join(out, 'daily-screen.png')});
    await tapTarget(page, cdp, 'DailyPlayButton');
    await page.waitForFunction(() => { const s = window.quarn.state(); return s.daily.playing && s.state === 'Playing'; },
                               {timeout: 10000, polling: 50}).catch(() => fail('Play did not start the daily'));
    await frames(page, 90);
    const dealt = await page.evaluate(() => window.quarn.state());
    if (dealt.daily.id !== 'daily-' + kDailyDay || dealt.board.cells.length) fail(`the daily started as '${dealt.daily.id}' on a used board`);
    const tray = 'tray 1: ' + dealt.tray.map(t => t.piece ? `${t.piece.id}@${t.piece.angle}` : '-').join(' ');
    if (expectedTray && tray !== expectedTray) fail(`the daily's first tray is '${tray}', quarn-sim deals '${expectedTray}'`);
    if (!expectedTray) console.log('web test: no native quarn-sim (QUARN_SIM): the daily\'s tray is not compared with the native one');
    const slot = dealt.tray[0];
    await touchDrag(page, cdp, slot.world, {x: dealt.board.cell00.x + 2.5, y: dealt.board.cell00.y + 2.5});
    await page.waitForFunction(() => window.quarn.state().daily.moves === 1, {timeout: 10000, polling: 50})
        .catch(() => fail('the daily did not take the dragged piece as its first move'));
    const moved = await page.evaluate(() => window.quarn.state());
    if (moved.score !== slot.piece.offsets.length) fail(`after the daily's first move the score is ${moved.score}`);
    await page.screenshot({path: path.join(out, 'daily-move.png')});
    console.log(`web test: the daily of ${kDailyDay} dealt ${tray}` + (expectedTray ? ' as quarn-sim does' : '') +
                `; its first piece was placed by touch (score ${moved.score})`);
  } finally {
    await context.close();
  }
}

// A browser that asks for reduced motion: the game starts with it on; the settings panel (from
// the pause popup) shows it, and the player's own choice to turn it off wins, a reload later too.
async function reducedMotionFromTheBrowser(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('console', m => { if (/motion|rror/.test(m.text())) console.log('  motion page: ' + m.text()); });
    await page.setViewport(kPhone);
    await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
    const cdp = await page.createCDPSession();
    await page.evaluateOnNewDocument(seedReturningPlayer);
    await page.goto(url, {waitUntil: 'load'});
    const start = await waitForPlaying(page, cdp);
    if (start.settings.reducedMotion !== true) fail(`with prefers-reduced-motion the game starts with ${JSON.stringify(start.settings)}`);
    if (start.idle.resting !== true) fail('with reduced motion the decorations do not rest');
    await tapTarget(page, cdp, 'Pause Button');
    await tapTarget(page, cdp, 'SettingsButton');
    await page.waitForFunction(() => window.quarn.state().settings.open, {timeout: 10000, polling: 50})
        .catch(() => fail('the pause popup\'s Settings did not open the settings panel'));
    await frames(page, 20);
    await page.screenshot({path: path.join(out, 'settings.png')});
    const synced = await page.evaluate(() => window.quarn.synced);
    await tapTarget(page, cdp, 'SettingsReducedMotionToggle');
    const chosen = (await page.evaluate(() => window.quarn.state())).settings;
    if (chosen.reducedMotion !== false) fail(`the player's choice did not turn reduced motion off: ${JSON.stringify(chosen)}`);
    await page.waitForFunction(n => window.quarn.synced > n, {timeout: 10000, polling: 50}, synced)
        .catch(() => fail('the choice was not saved to the page\'s storage'));
    await page.reload({waitUntil: 'load'});
    const again = await waitForPlaying(page, cdp);
    if (again.settings.reducedMotion !== false) fail('after a reload the browser\'s wish won over the player\'s choice');
    console.log('web test: prefers-reduced-motion turned reduced motion on; the player\'s choice in the settings panel won, a reload later too');
  } finally {
    await context.close();
  }
}

// An endless match one drop from its end: a saved checkerboard where only the single cell fits,
// and a tray of the single cell, a domino and a 2x2.
function seedDeadEndPlayer() {
  if (sessionStorage.getItem('quarn-test-seeded')) return;
  sessionStorage.setItem('quarn-test-seeded', '1');
  const grid = [];
  for (let x = 0; x < 10; ++x)
    for (let y = 0; y < 10; ++y)
      if ((x + y) % 2 === 1) grid.push({coordX: x, coordY: y, type: 1 + (x % 8), containStar: false});
  const blocks = [1, 2, 6].map((id, i) => ({numberId: id, type: 2 + i, blockAngle: 0}));
  localStorage.setItem('quarn-prefs', JSON.stringify({generation: 1, floats: {},
    ints: {prefs_shown_tutorial: 1, prefs_ads_consent: 1, prefs_played_match_count: 1, prefs_high_score: 500},
    texts: {prefs_board_saved_data: JSON.stringify({grid}), prefs_block_saved_data: JSON.stringify({blocks, spawnedCount: 4})}}));
}

// The game-over screen's Share: with a share sheet that takes files, the PNG card and the text go
// to it; without, the card is downloaded and the text copied. Its toast and the state document
// say which.
async function shareAtGameOver(browser, url, canShareFiles) {
  const context = await browser.createBrowserContext();
  const way = canShareFiles ? 'share sheet' : 'download';
  try {
    const page = await context.newPage();
    const logs = [];
    page.on('console', m => { logs.push(m.text()); console.log(`  share page (${way}): ` + m.text()); });
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();
    await page.evaluateOnNewDocument(seedDeadEndPlayer);
    await page.evaluateOnNewDocument(standInSharing, canShareFiles);
    // A malformed day is refused, and the clock's day is played.
    await page.goto(`${url}?date=2027-02-30`, {waitUntil: 'load'});
    const start = await waitForPlaying(page, cdp);
    if (start.daily.today === '2027-02-30' || !logs.some(l => l.includes('Bad day in the page\'s date parameter')))
      fail(`the page took the malformed day 2027-02-30 (today '${start.daily.today}')`);
    const single = start.tray.find(t => t.piece && t.piece.id === 1);
    if (!single || start.board.cells.length !== 50) fail('the dead-end match was not restored');
    await touchDrag(page, cdp, single.world, start.board.cell00);
    const deadline = Date.now() + 30000;
    for (;;) {
      const s = await page.evaluate(() => window.quarn.state());
      if (s.gameOver && s.gameOver.state === 'game_over_show' &&
          s.targets.some(t => t.name === 'ShareButton' && t.interactive)) break;
      if (Date.now() > deadline) fail(`the dead end never reached the game-over screen (state ${s.state}, ${JSON.stringify(s.gameOver)})`);
      // The dead end's offers are declined, and the demo interstitial on the way closed.
      const decline = ['BoosterNoThanksButton', 'NoThanksButton'].find(n => s.targets.some(t => t.name === n && t.interactive));
      if (s.ads.overlay && s.ads.overlay.closeShown) await tapTarget(page, cdp, 'AdCloseButton');
      else if (decline) await tapTarget(page, cdp, decline);
      else await new Promise(r => setTimeout(r, 100));
    }
    await tapTarget(page, cdp, 'ShareButton');
    await page.waitForFunction(() => { const s = window.quarn.state(); return s.share && s.share.count === 1 && s.toast.shown; },
                               {timeout: 10000, polling: 50}).catch(() => fail('Share made no card and no note'));
    await page.waitForFunction(() => { const q = window.quarnShared; return q.shares.length || (q.downloads[0] && q.downloads[0].read); },
                               {timeout: 10000, polling: 50}).catch(() => fail('Share handed nothing to the page'));
    await frames(page, 10);
    const s = await page.evaluate(() => window.quarn.state());
    const seen = await page.evaluate(() => window.quarnShared);
    const last = await page.evaluate(() => window.quarn.lastShare);
    if (!s.share.ok || !s.share.text.startsWith('Quarn Blocks: ')) fail(`the share failed or has no text: ${JSON.stringify(s.share)}`);
    const png = [137, 80, 78, 71, 13, 10, 26, 10];
    const isPng = f => f && f.type === 'image/png' && f.size > 1000 && JSON.stringify(f.head) === JSON.stringify(png);
    if (canShareFiles) {
      const shared = seen.shares[0];
      if (seen.shares.length !== 1 || !isPng(shared)) fail('the share sheet was not given one PNG card: ' + JSON.stringify(shared));
      if (shared.text !== s.share.text || shared.url || seen.downloads.length || seen.clipboard.length)
        fail('the share sheet got the wrong text or link, or a download or copy came too: ' + JSON.stringify(seen));
      if (s.share.file !== 'shared to the share sheet' || s.toast.text !== 'Card shared to the share sheet')
        fail(`the share says '${s.share.file}' and the note '${s.toast.text}'`);
    } else {
      const got = seen.downloads[0];
      if (seen.shares.length || seen.downloads.length !== 1 || !isPng(got) || !got.url.startsWith('blob:'))
        fail('the card was not downloaded as one PNG from an object URL: ' + JSON.stringify(seen));
      if (got.name !== 'quarn-blocks-' + s.share.text.match(/: ([0-9]+) points?/)[1] + '.png') fail(`the download is named '${got.name}'`);
      if (seen.clipboard.length !== 1 || seen.clipboard[0] !== s.share.text || last.copied !== true)
        fail('the clipboard did not get the share text: ' + JSON.stringify(seen.clipboard));
      if (s.share.textCopied !== true) fail('the state document does not know the clipboard took the text');
      if (s.share.file !== 'downloaded as ' + got.name || !s.toast.text.startsWith('Card downloaded as '))
        fail(`the share says '${s.share.file}' and the note '${s.toast.text}'`);
    }
    await page.screenshot({path: path.join(out, `share-${canShareFiles ? 'sheet' : 'download'}.png`)});
    console.log(`web test: Share at the game-over went to the ${way} (${JSON.stringify(s.share.text)}); the note read '${s.toast.text}'`);
  } finally {
    await context.close();
  }
}

// ---- end of the daily challenge and Share ----

// The page's security policy refused nothing it loaded or ran so far.
async function nothingRefused(page) {
  const refused = await page.evaluate(() => JSON.parse(sessionStorage.getItem('quarn-test-refused') || '[]'));
  if (refused.length) fail('the page\'s security policy refused: ' + refused.join('; '));
}

const boardOf = s => JSON.stringify([...s.board.cells].sort((p, q) => p.y - q.y || p.x - q.x));

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) fail('no build in ' + site + ' (run scripts/web.sh)');
  fs.mkdirSync(out, {recursive: true});
  fs.rmSync(path.join(out, 'demo-ad.png'), {force: true});
  const {server, sent} = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const withPolicy = fs.existsSync(path.join(site, '_headers'));
  console.log('web test: serving ' + site + ' at ' + url + (withPolicy ? ' with the release\'s headers' : ''));
  const browser = await puppeteer.launch({
    executablePath: process.env.QUARN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-dev-shm-usage',
           '--autoplay-policy=user-gesture-required'],
  });
  try {
    // The browser's own start (its first renderer and GPU process) is not the page's: it is
    // done once on a blank page, and the game opens in a fresh context with nothing cached.
    await (await browser.newPage()).goto('about:blank');
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('console', m => console.log('  page: ' + m.text()));
    page.on('pageerror', e => errors.push(e.message));
    await page.setViewport(kPhone);
    const cdp = await page.createCDPSession();

    // A returning player (the tutorial is done): the store is seeded once, before the first load.
    await page.evaluateOnNewDocument(seedReturningPlayer);
    // Anything the page's security policy refused.
    await page.evaluateOnNewDocument(() => document.addEventListener('securitypolicyviolation', e => {
      const refused = JSON.parse(sessionStorage.getItem('quarn-test-refused') || '[]');
      refused.push(`${e.effectiveDirective} refused ${e.blockedURI || 'inline'}`);
      sessionStorage.setItem('quarn-test-refused', JSON.stringify(refused));
    }));
    // A Brazilian player's browser: the remote configuration is told its language and time zone.
    await page.emulateTimezone('America/Sao_Paulo');
    await page.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'language', {get: () => 'pt-BR'}));
    await page.goto(url, {waitUntil: 'load'});
    const start = await waitForPlaying(page, cdp);
    if (start.ads.network !== 'demo') fail(`with no ad script the ad network is '${start.ads.network}', not 'demo'`);
    const told = start.remoteConfig;
    if (told.languageCode !== 'pt-BR' || told.timeZone !== 'America/Sao_Paulo')
      fail(`the remote configuration would be told '${told.languageCode}' and '${told.timeZone}', not the browser's`);
    const firstFrameMs = await page.evaluate(() => window.quarn.firstFrameMs);
    // Each file once: the service worker's own copy of the build comes on top of the page's.
    const files = new Map(sent.map(r => [r.name, r.bytes]));
    const loaded = [...files.values()].reduce((sum, bytes) => sum + bytes, 0);
    await page.screenshot({path: path.join(out, 'start.png')});
    await nothingRefused(page);
    if (start.score !== 0 || start.board.cells.length !== 0) fail('a returning player\'s first match does not start on an empty board');

    // Headless Chromium lets sound start on its own; a phone's browser holds it until a touch.
    const silent = await page.evaluate(() => window.quarn.suspendAudio());
    if (silent !== 'suspended') fail(`the sound could not be held back ('${silent}')`);

    const slot = start.tray[0];
    if (!slot.piece) fail('the left tray slot has no piece');
    const cells = slot.piece.offsets.length;
    // Onto the board's lower left quarter: empty, and no line can fill.
    await touchDrag(page, cdp, slot.world, {x: start.board.cell00.x + 2.5, y: start.board.cell00.y + 2.5});
    await page.waitForFunction(n => window.quarn.state().score === n, {timeout: 10000, polling: 50}, cells)
        .catch(() => fail('the score is not the piece\'s ' + cells + ' cells after the drag'));
    await frames(page, 60);
    const touched = await page.evaluate(() => window.quarn.state());
    if (touched.board.cells.length !== cells) fail('the board holds ' + touched.board.cells.length + ' cells, not ' + cells);
    console.log(`web test: placed a ${cells}-cell piece by touch, score ${touched.score}`);

    // The middle piece by keyboard: chosen with 2, carried to the upper right, dropped with Enter.
    const keyed = touched.tray[1].piece;
    if (!keyed) fail('the middle tray slot has no piece');
    await page.keyboard.press('2');
    await frames(page, 5);
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp']) {
      await page.keyboard.press(key);
      await frames(page, 2);
    }
    const held = await page.evaluate(() => window.quarn.state());
    if (!held.keyboardPiece || held.keyboardPiece.slot !== 1) fail('the 2 key did not choose the middle piece');
    await frames(page, 30);
    await page.keyboard.press('Enter');
    const both = cells + keyed.offsets.length;
    await page.waitForFunction(n => window.quarn.state().score === n, {timeout: 10000, polling: 50}, both)
        .catch(() => fail('the score is not ' + both + ' after the keyboard drop'));
    await frames(page, 60);
    const placed = await page.evaluate(() => window.quarn.state());
    if (placed.board.cells.length !== both) fail('the board holds ' + placed.board.cells.length + ' cells, not ' + both);
    await page.screenshot({path: path.join(out, 'placed.png')});
    console.log(`web test: placed a ${keyed.offsets.length}-cell piece by keyboard, score ${placed.score}`);
    const sound = await page.evaluate(() => window.quarn.audioState());
    if (sound !== 'running') fail(`after the first touch the sound is '${sound}', not 'running'`);

    // A phone switching apps: the page is hidden, the match is saved and reaches IndexedDB.
    const synced = await page.evaluate(() => window.quarn.synced);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true})));
    await page.waitForFunction(n => window.quarn.synced > n, {timeout: 10000, polling: 50}, synced)
        .catch(() => fail('hiding the page did not copy the save to IndexedDB'));
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', {persisted: true})));
    // The reload reads IndexedDB alone: the quick copy in localStorage is taken away first.
    const fromIndexedDb = await page.evaluateOnNewDocument(() => localStorage.removeItem('quarn-prefs'));
    await page.reload({waitUntil: 'load'});
    await page.removeScriptToEvaluateOnNewDocument(fromIndexedDb.identifier);
    const back = await waitForPlaying(page, cdp);
    if (back.score !== placed.score) fail(`after the reload the score is ${back.score}, not ${placed.score}`);
    if (boardOf(back) !== boardOf(placed)) fail('after the reload the board differs');
    await page.screenshot({path: path.join(out, 'reloaded.png')});
    console.log('web test: hidden, the page saved to IndexedDB; the reload brought back the same board and score');

    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then(r => r.json()));
    if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait' || !manifest.name)
      fail('the manifest does not make a standalone portrait app');
    for (const icon of manifest.icons) {
      const size = await page.evaluate(src => new Promise(resolve => {
        const image = new Image();
        image.onload = () => resolve(image.naturalWidth + 'x' + image.naturalHeight);
        image.onerror = () => resolve('broken');
        image.src = src;
      }), icon.src);
      if (size !== icon.sizes) fail(`the icon ${icon.src} is ${size}, not ${icon.sizes}`);
    }

    await playWithAdScript(browser, url);
    await playDailyMove(browser, url, nativeFirstTray());
    await shareAtGameOver(browser, url, true);
    await shareAtGameOver(browser, url, false);
    await reducedMotionFromTheBrowser(browser, url);

    // Installed: with the server gone, the service worker serves the whole game.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    server.closeAllConnections();
    await new Promise(resolve => server.close(resolve));
    await page.reload({waitUntil: 'load'});
    const offline = await waitForPlaying(page, cdp);
    if (offline.score !== placed.score || boardOf(offline) !== boardOf(placed))
      fail('offline, the game did not come back with the saved board and score');
    await page.screenshot({path: path.join(out, 'offline.png')});
    console.log('web test: with no server, the service worker brought the game back, same board and score');

    // A lost WebGL context (a GPU reset, a tab long in the background) is given back, and the
    // whole picture is drawn again.
    const drawn = await page.screenshot();
    const lost = await page.evaluate(() => {
      const canvas = Module['canvas'];
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      window.quarnLoseContext = gl && gl.getExtension('WEBGL_lose_context');
      if (!window.quarnLoseContext) return 'no WEBGL_lose_context';
      window.quarnLoseContext.loseContext();
      return 'lost';
    });
    if (lost !== 'lost') fail(lost);
    await new Promise(r => setTimeout(r, 300));
    await page.evaluate(() => window.quarnLoseContext.restoreContext()).catch(e => fail('the lost context cannot come back: ' + e.message));
    await page.waitForFunction(() => window.quarn.contextRestores === 1, {timeout: 10000, polling: 50})
        .catch(() => fail('the lost WebGL context was never restored'));
    await frames(page, 30);
    const redrawn = await page.screenshot({path: path.join(out, 'context-restored.png')});
    if (redrawn.length < drawn.length * 0.7) fail(`after the context came back the picture is missing (${redrawn.length} bytes, ${drawn.length} before)`);
    if ((await page.evaluate(() => window.quarn.state())).state !== 'Playing') fail('the game did not go on after the context came back');
    console.log('web test: the lost WebGL context came back and the game was drawn again');

    // The browser's back navigation is the game's back key: the page stays, the quit panel opens,
    // offering only to play on (a page cannot close its tab).
    const address = page.url();
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => window.quarn.state().targets.some(t => t.name === 'ResumeButton' && t.interactive),
                               {timeout: 10000, polling: 50})
        .catch(() => fail('the back navigation did not open the quit panel'));
    if (page.url() !== address) fail('the back navigation left the page');
    if ((await page.evaluate(() => window.quarn.state())).targets.some(t => t.name === 'QuitButton'))
      fail('the quit panel in the browser has a quit button');
    await page.screenshot({path: path.join(out, 'back.png')});
    console.log('web test: the back navigation opened the quit panel (play on only) and the page stayed');

    // Turned on its side: the canvas and the game's screen follow, at the device pixel ratio.
    await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width});
    await frames(page, 10);
    const turned = (await page.evaluate(() => window.quarn.state())).screen;
    const ratio = kPhone.deviceScaleFactor;
    if (Math.abs(turned.width - kPhone.height * ratio) > ratio || Math.abs(turned.height - kPhone.width * ratio) > ratio)
      fail(`turned, the screen is ${turned.width}x${turned.height}, not the page's ${kPhone.height}x${kPhone.width} at ${ratio}x`);
    await page.screenshot({path: path.join(out, 'turned.png')});
    console.log(`web test: turned, the canvas was fitted again (${turned.width}x${turned.height})`);
    if (errors.length) fail('the page threw: ' + errors.join('; '));
    await nothingRefused(page);
    const served = await page.evaluate(() => ({version: window.quarn.version, commit: window.quarn.commit}));
    if (!/^[0-9]+\.[0-9]+\.[0-9]+$/.test(served.version || '') || !served.commit)
      fail(`window.quarn.version is '${served.version}' and its commit '${served.commit}'`);
    if (withPolicy) console.log(`web test: the page ran under the release's security policy, nothing refused (version ${served.version}, commit ${served.commit})`);

    console.log(`web test: transfer ${(loaded / 1048576).toFixed(2)} MB gzipped (target 1.5 MB): ` +
                [...files].map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(0)} KB`).join(', '));
    console.log(`web test: first frame ${Math.round(firstFrameMs)} ms after the page started loading (target ${kFirstFrameTargetMs} ms)`);
    if (loaded > kMaxTransferBytes) fail(`the page loads ${loaded} bytes gzipped, more than ${kMaxTransferBytes}`);
    // A replay link: the page plays the replay back, piece by piece, to its board and score.
    // Served afresh (the first server is gone): another port, so a visitor with nothing stored.
    const link = JSON.parse(fs.readFileSync(path.join(here, 'replay-link.json'), 'utf8'));
    const second = (await serve(site)).server;
    const watcher = await (await browser.createBrowserContext()).newPage();
    watcher.on('pageerror', e => errors.push(e.message));
    watcher.on('console', m => { if (m.text().includes('[Replay]')) console.log('  watcher: ' + m.text()); });
    await watcher.setViewport(kPhone);
    await watcher.evaluateOnNewDocument(seedReturningPlayer);
    await watcher.evaluateOnNewDocument(standInSharing, true);
    await watcher.goto(`http://127.0.0.1:${second.address().port}/#${link.fragment}`, {waitUntil: 'load'});
    const watcherCdp = await watcher.createCDPSession();
    await waitForPlaying(watcher, watcherCdp);
    await watcher.waitForFunction(() => { const s = window.quarn && window.quarn.state(); return s && s.replay && s.replay.move >= 2; },
                                  {timeout: 60000, polling: 100})
        .catch(() => fail('the replay link\'s playback never got going'));
    await watcher.screenshot({path: path.join(out, 'replay-playing.png')});
    await watcher.waitForFunction(() => { const r = window.quarn.state().replay; return !r.playing; },
                                  {timeout: 120000, polling: 100})
        .catch(() => fail('the replay link\'s playback never ended'));
    await frames(watcher, 60);
    const watched = await watcher.evaluate(() => window.quarn.state());
    await watcher.screenshot({path: path.join(out, 'replay-end.png')});
    if (!watched.replay.done || watched.replay.error) fail(`the replay link stopped: '${watched.replay.error}'`);
    if (watched.replay.move !== link.moves) fail(`the replay link played ${watched.replay.move} moves, not ${link.moves}`);
    if (watched.daily.score !== link.score || !watched.daily.practice)
      fail(`the replay link ended on ${watched.daily.score} points (practice ${watched.daily.practice}), not the replay's ${link.score}`);
    const board = JSON.stringify(watched.board.cells.map(c => [c.x, c.y]));
    if (board !== JSON.stringify(link.cells)) fail(`the replay link ended on the board ${board}, not the replay's`);
    console.log(`web test: a replay link played its ${link.moves} moves back to the replay's board and ${link.score} points`);
    // The replay ended the match: its game-over shares the day with a link that replays the
    // same moves, the very link this page was opened with.
    for (const deadline = Date.now() + 60000; ;) {
      const s = await watcher.evaluate(() => window.quarn.state());
      if (s.gameOver && s.gameOver.state === 'game_over_show' && s.targets.some(t => t.name === 'ShareButton' && t.interactive)) break;
      if (Date.now() > deadline)
        fail(`the watched replay never reached its game-over (state ${s.state}, ${JSON.stringify(s.gameOver)}, ad ${JSON.stringify(s.ads.overlay)})`);
      const decline = ['BoosterNoThanksButton', 'NoThanksButton'].find(n => s.targets.some(t => t.name === n && t.interactive));
      if (s.ads.overlay && s.ads.overlay.closeShown) await tapTarget(watcher, watcherCdp, 'AdCloseButton');
      else if (decline) await tapTarget(watcher, watcherCdp, decline);
      else await new Promise(r => setTimeout(r, 100));
    }
    await frames(watcher, 30);
    const overShot = await watcher.screenshot({path: path.join(out, 'replay-game-over.png')});
    // The round buttons keep their painted colours: the share button's disc is pink beside its icon.
    const share = (await watcher.evaluate(() => window.quarn.state())).targets.find(t => t.name === 'ShareButton');
    const at = await watcher.evaluate((x, y) => window.quarn.worldToPage(x, y), share.world.x, share.world.y);
    const [r, g, b] = await pixelOf(browser, overShot, at.x - 26, at.y, kPhone.deviceScaleFactor);
    if (Math.max(r, g, b) - Math.min(r, g, b) < 40)
      fail(`the game-over's share button is drawn grey or white (${r}, ${g}, ${b}), not in its colour`);
    await tapTarget(watcher, watcherCdp, 'ShareButton');
    await watcher.waitForFunction(() => window.quarnShared.shares.length === 1, {timeout: 10000, polling: 50})
        .catch(() => fail('Share at the watched daily\'s game-over handed nothing to the share sheet'));
    const dailyShare = (await watcher.evaluate(() => window.quarnShared)).shares[0];
    const opened = `http://127.0.0.1:${second.address().port}/#${link.fragment}`;
    if (!dailyShare.text.startsWith('Quarn Blocks daily 2027-01-03: ' + link.score + ' points') || dailyShare.url !== opened)
      fail(`the daily's share says '${dailyShare.text}' with the link '${dailyShare.url}', not ${opened}`);
    console.log(`web test: the watched daily's Share carried '${dailyShare.text}' and the link it was opened with`);
    await frames(watcher, 200);  // the share's note fades
    // Then it offers today's challenge: taken, the daily screen opens on the visitor's own store
    // and the address loses the fragment, so a reload does not watch again.
    if (watched.replay.offer !== true) fail('the ended replay offers no challenge of today');
    await tapTarget(watcher, watcherCdp, 'TodayChallengeButton');
    await watcher.waitForFunction(() => { const s = window.quarn.state(); return s.dailyScreen && s.dailyScreen.shown && !s.replay; },
                                  {timeout: 30000, polling: 100})
        .catch(() => fail('taking the offer did not open the daily screen'));
    const offered = await watcher.evaluate(() => ({state: window.quarn.state(), hash: location.hash}));
    await frames(watcher, 40);
    await watcher.screenshot({path: path.join(out, 'replay-today.png')});
    if (offered.hash !== '') fail(`the address keeps the fragment '${offered.hash.slice(0, 40)}' after the replay`);
    if (!offered.state.dailyScreen.playButton) fail('the daily screen after the replay offers no Play');
    console.log(`web test: the replay's end offered today's challenge (${offered.state.dailyScreen.today}) and the daily screen opened`);
    second.closeAllConnections();
    second.close();
    console.log('web test: screenshots in ' + out);
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
}

main().catch(e => {
  if (!process.exitCode) console.error('web test: FAILED: ' + (e && e.stack || e));
  process.exitCode = 1;
});
