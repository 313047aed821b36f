// The web edition against the desktop, in headless chromium: the journeys' states and score
// files, the screens outside native-font text, real mouse, touch and keys, a high score across
// a reload, a hidden page's catch-up, the captured effects, music that fails to download, GIF
// recordings and the hello example.
//
// Usage: node web_tests.mjs SITE_DIR CAKELINE HELLO SOURCE_DIR WORK_DIR GIF_COMPARE
// (WEB_NODE_MODULES names the folder npm ci ran in, see setup.sh.)
import { execFileSync, spawnSync } from 'node:child_process';
import {
  cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { dirname, join } from 'node:path';
import { launchBrowser, openApp, serveSite, stepTo } from './lib/browser.mjs';
import {
  differingPixels, readText, runHeadless, snapshotArgs, wavSamples, writeDataUrl,
} from './lib/desktop.mjs';
import { readDocument } from './lib/documents.mjs';

const [siteDir, cakeline, hello, sourceDir, work, gifCompare] = process.argv.slice(2);
if (!gifCompare) {
  console.error('usage: node web_tests.mjs SITE_DIR CAKELINE HELLO SOURCE_DIR WORK_DIR GIF_COMPARE');
  process.exit(2);
}
const journeys = join(sourceDir, 'tests/journeys');

// ---- Checks: each passes or fails on its own; the summary's status says whether any failed ----
let passes = 0;
let fails = 0;
function check(name, ok, detail = '') {
  if (ok) {
    passes += 1;
    console.log(`ok: ${name}`);
    return;
  }
  fails += 1;
  console.log(`FAILED: ${name}${detail ? `\n  ${detail}` : ''}`);
}
// Runs one group of checks; an exception fails the group and the run goes on with the next.
// WEB_ONLY=REGEX runs only the groups whose names match it (while working on some of them).
async function group(name, body) {
  if (process.env.WEB_ONLY && !new RegExp(process.env.WEB_ONLY).test(name)) return;
  console.log(`---- ${name}`);
  const started = Date.now();
  try {
    await body();
  } catch (e) {
    check(`${name}: runs to its end`, false, e.stack || String(e));
  }
  console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s)`);
}

// ---- Journals ----
// The frame a journal's replay lasts: its "# frames N" line, or 60 past its last event.
function journalLength(text) {
  const header = /^# frames (\d+)/m.exec(text);
  if (header) return Number(header[1]);
  const frames = text.split('\n').filter((l) => /^\d/.test(l)).map((l) => Number(l.split(' ')[0]));
  return Math.max(0, ...frames) + 60;
}

// The page's state text and the desktop's, the same text (a trailing line end aside).
function sameState(name, webText, desktopFile) {
  const want = readText(desktopFile).trimEnd();
  const got = String(webText).trimEnd();
  check(name, got === want, `page:    ${got.slice(0, 400)}\n  desktop: ${want.slice(0, 400)}`);
}

// Every native-font text of the game, the boxes they are drawn in (screen coordinates,
// inclusive, with a margin): the score table's rows, the round's clock and score, the lives,
// level and coins counters, the level result's lines and the name field.
const kGameTextBoxes = [
  [22, 158, 420, 304], [346, 292, 479, 319], [306, 254, 479, 300], [426, 52, 479, 84],
  [168, 290, 300, 319], [316, 92, 479, 152], [312, 174, 479, 206], [104, 98, 316, 132],
];
// The hello example's texts: title, button label, counter, field label, name field, greeting,
// the play area's caption and the frame counter.
const kHelloTextBoxes = [
  [16, 10, 290, 48], [50, 70, 180, 108], [182, 70, 291, 108], [16, 136, 140, 166],
  [24, 166, 248, 200], [16, 206, 291, 244], [296, 54, 420, 78], [16, 286, 160, 319],
];

// Compares the page's screenshot with a desktop PNG outside BOXES.
async function sameScreen(name, page, desktopPng, boxes) {
  const file = join(work, `${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
  writeDataUrl(await page.evaluate(() => window.tessaril.screenshot()), file);
  const count = differingPixels(file, desktopPng, boxes, work);
  check(`${name}: the screen equals the desktop's outside text`, count === 0,
    `${count} pixels differ (page: ${file}, desktop: ${desktopPng})`);
}

// ---- The journeys, replayed in the page and by cakeline, compared at chosen frames ----
// Each frame is one where something has just happened (see tests/journeys/replay_journeys.sh);
// `screens` are the frames whose screens are compared too.
const kJourneys = [
  { journal: 'level_to_next_and_quit.journal', frames: [200, 1866, 1867, 1882, 1890],
    screens: [1867] },
  { journal: 'new_high_score.journal', frames: [1820, 1831, 1832], screens: [1831],
    documents: ['Scores.dat', 'MyScore.dat'] },
  { journal: 'pause_and_panels.journal', frames: [5, 17, 20, 36, 52, 60, 85, 142, 150, 173, 200],
    screens: [17, 20, 52, 142, 150, 200] },
];

// Journal lines go into the page in pieces: before stepping to frame n, only the lines stamped
// before n. The page's state right after frame n is then what the desktop's --state-at n
// writes (taken before the events stamped n are delivered); the lines stamped n, added next,
// are delivered at once, as right after frame n. Called without a frame it adds the rest.
function journalFeeder(page, text) {
  const lines = text.split('\n').filter((l) => /^\s*\d/.test(l));
  let next = 0;
  return async (before) => {
    const part = [];
    while (next < lines.length && (before === undefined || parseInt(lines[next], 10) < before)) {
      part.push(lines[next++]);
    }
    if (part.length > 0) {
      await page.evaluate((t) => window.tessaril.journal(t), `${part.join('\n')}\n`);
    }
  };
}

async function replayJourney(browser, site, journey) {
  const text = readText(join(journeys, journey.journal));
  const last = journalLength(text);
  const folder = join(work, 'desktop', journey.journal);
  runHeadless(cakeline, folder, ['--replay', join(journeys, journey.journal), '--frames',
    String(last), '--state', 'end.json', ...snapshotArgs(journey.frames)]);
  // A browser profile of its own, so that no other page's documents reach this one.
  const fresh = await launchBrowser();
  try {
    const page = await openApp(fresh.browser, `${site.url}?paused=1`);
    check(`${journey.journal}: the paused page is at frame 0`,
      await page.evaluate(() => window.tessaril.frame()) === 0);
    const feed = journalFeeder(page, text);
    for (const n of journey.frames) {
      await feed(n);
      await stepTo(page, n);
      sameState(`${journey.journal}: the state at frame ${n}`,
        await page.evaluate(() => window.tessaril.state()), join(folder, `s${n}.json`));
      if (journey.screens.includes(n)) {
        await sameScreen(`${journey.journal} frame ${n}`, page, join(folder, `s${n}.png`),
          kGameTextBoxes);
      }
    }
    await feed();
    await stepTo(page, last);
    sameState(`${journey.journal}: the state at the end (frame ${last})`,
      await page.evaluate(() => window.tessaril.state()), join(folder, 'end.json'));
    for (const name of journey.documents || []) {
      const want = readFileSync(join(folder, 'Documents', name));
      const got = await readDocument(page, name);
      check(`${journey.journal}: ${name} has the desktop's bytes`, got && got.equals(want),
        `page: ${got ? got.toString('hex') : 'none'}\n  desktop: ${want.toString('hex')}`);
    }
    check(`${journey.journal}: no page errors`, page.errors.length === 0, page.errors.join('\n  '));
  } finally {
    await fresh.close();
  }
}

// ---- Real input: a mouse click and a finger on New game, keys into the name field ----
const kNewGame = [391, 70];  // window coordinates of the main menu's New game button
const kPlay = [171, 295];    // the Ready screen's play button
const kFrameWaitMs = 30000;  // an upper bound for a few frames on a loaded machine

async function screenOf(page) {
  return JSON.parse(await page.evaluate(() => window.tessaril.state())).screen;
}
async function waitForScreen(page, screen) {
  await page.waitForFunction((s) => JSON.parse(window.tessaril.state()).screen === s,
    { timeout: kFrameWaitMs, polling: 50 }, screen);
  return screen;
}
async function pagePoint(page, [x, y]) {
  return page.evaluate((px, py) => window.tessaril.pagePoint(px, py), x, y);
}
// Whether the page's hidden text field has the focus, which on a phone brings up its keyboard.
async function keyboardUp(page) {
  return page.evaluate(() => document.activeElement === document.getElementById('keys'));
}
// Waits until the running page has run COUNT frames more.
async function waitFrames(page, count) {
  const from = await page.evaluate(() => window.tessaril.frame());
  await page.waitForFunction((f) => window.tessaril.frame() >= f,
    { timeout: kFrameWaitMs, polling: 20 }, from + count);
}

const kInputs = [
  { name: 'a mouse click', press: (page, p) => page.mouse.click(p.x, p.y) },
  { name: 'a touch', press: (page, p) => page.touchscreen.tap(p.x, p.y) },
];
// The main menu takes a few frames to settle before its buttons answer.
const kMenuSettleFrames = 15;

async function realInput(browser, site) {
  for (const input of kInputs) {
    const page = await openApp(browser, site.url);
    await waitFrames(page, kMenuSettleFrames);
    check(`${input.name}: the main menu shows`, await screenOf(page) === 'MainMenu');
    await input.press(page, await pagePoint(page, kNewGame));
    check(`${input.name} on a button leaves the phone's keyboard down`, !await keyboardUp(page));
    const output = await page.waitForFunction(() => window.Module.tessarilPage.audioOutput !==
      'none', { timeout: kFrameWaitMs }).then(() => page.evaluate(() =>
      window.Module.tessarilPage.audioOutput), () => 'none');
    check(`${input.name}: the sound plays through an audio worklet (a secure context)`,
      output === 'worklet', output);
    let screen = await waitForScreen(page, 'Ready').catch(() => screenOf(page));
    check(`${input.name} on New game opens the Ready screen`, screen === 'Ready', `on ${screen}`);
    await waitFrames(page, kMenuSettleFrames);
    await input.press(page, await pagePoint(page, kPlay));
    screen = await waitForScreen(page, 'Round').catch(() => screenOf(page));
    check(`${input.name} on Play starts a round`, screen === 'Round', `on ${screen}`);
    check(`${input.name}: no page errors`, page.errors.length === 0, page.errors.join('\n  '));
    await page.close();
  }
}

// ---- Typed characters, the saved high score and a reload right after the save ----
// The high-score journey up to the name entry (its taps, not the one on the name field, its
// characters nor its OK), a real finger on the name field, the name typed on the page's
// keyboard, Enter, then the OK tap from the journal.
const kOkTap = '521 240';
const kNameField = [251, 144];
const kHighScoreButton = '391 140';
const kHighScoresSettleFrames = 12;
// The frames from the OK tap to the main menu with the table saved (the journey's last 15).
const kBackToMenuFrames = 15;

const kEntryFrame = 1831;  // the frame after which the name field is touched
async function typedNameAndReload(browser, site) {
  const journal = join(journeys, 'new_high_score.journal');
  const desktop = join(work, 'desktop', 'new_high_score.journal');
  const lines = readText(journal).split('\n');
  const fieldTap = `${kEntryFrame} tap ${kNameField.join(' ')}`;
  const upToEntry = lines.filter((l) => /^\d/.test(l) && !/ char | 521 240$/.test(l) &&
    l !== fieldTap).join('\n');

  const profile = await launchBrowser();
  try {
    let page = await openApp(profile.browser, `${site.url}?paused=1`);
    await page.evaluate((t) => window.tessaril.journal(t), upToEntry);
    await stepTo(page, kEntryFrame);
    check('typing: the name entry waits', await screenOf(page) === 'NameEntry');
    check('typing: the phone\'s keyboard stays down until the name field is touched',
      !await keyboardUp(page));
    const field = await pagePoint(page, kNameField);
    await page.touchscreen.tap(field.x, field.y);
    check('typing: a touch on the name field brings up the phone\'s keyboard',
      await keyboardUp(page));
    await page.evaluate(() => window.tessaril.step(1));
    await page.keyboard.type('Journey');
    await page.keyboard.press('Enter');
    check('typing: Enter ends the entry and the phone\'s keyboard goes down',
      !await keyboardUp(page));
    await page.evaluate(() => window.tessaril.step(2));
    const okFrame = await page.evaluate(() => window.tessaril.frame());
    await page.evaluate((t) => window.tessaril.journal(t), `${okFrame} tap ${kOkTap}\n`);
    await stepTo(page, okFrame + 1);
    const named = JSON.parse(await page.evaluate(() => window.tessaril.state()));
    check('typing: the characters typed on the page are the player\'s name',
      named.playerName === 'Journey', `name '${named.playerName}'`);
    // As in the journey, the table is saved on the way back to the main menu.
    await stepTo(page, okFrame + kBackToMenuFrames);
    const saved = JSON.parse(await page.evaluate(() => window.tessaril.state()));
    const wantTable = JSON.parse(readText(join(desktop, 'end.json'))).highScores;
    check('typing: the table heads with the typed name as on the desktop',
      saved.screen === 'MainMenu' && JSON.stringify(saved.highScores) === JSON.stringify(wantTable),
      `on ${saved.screen}, table ${JSON.stringify(saved.highScores)}`);

    // The reload comes right after the frame that saved, with no wait for anything.
    page = await openApp(profile.browser, `${site.url}?paused=1`, page);
    await page.evaluate((t) => window.tessaril.journal(t), `1 tap ${kHighScoreButton}\n`);
    await stepTo(page, kHighScoresSettleFrames);
    const after = JSON.parse(await page.evaluate(() => window.tessaril.state()));
    check('reload: the high-score screen shows', after.screen === 'HighScores', after.screen);
    check('reload: the saved table is read back',
      JSON.stringify(after.highScores) === JSON.stringify(wantTable),
      `page: ${JSON.stringify(after.highScores)}`);
    for (const name of ['Scores.dat', 'MyScore.dat']) {
      const got = await readDocument(page, name);
      const want = readFileSync(join(desktop, 'Documents', name));
      check(`reload: ${name} kept the desktop's bytes`, got && got.equals(want),
        `page: ${got ? got.toString('hex') : 'none'}`);
    }
    // The desktop's screen of the same table: the journey's documents in a fresh folder.
    const restart = join(work, 'desktop', 'restart');
    mkdirSync(join(restart, 'Documents'), { recursive: true });
    for (const name of ['Scores.dat', 'MyScore.dat']) {
      writeFileSync(join(restart, 'Documents', name), readFileSync(join(desktop, 'Documents', name)));
    }
    runHeadless(cakeline, restart, ['--replay', writeJournal('highs.journal',
      `1 tap ${kHighScoreButton}\n`), '--frames',
      String(kHighScoresSettleFrames), '--screenshot', 'highs.png']);
    await sameScreen('reload: the high-score table', page, join(restart, 'highs.png'),
      kGameTextBoxes);
    check('reload: no page errors', page.errors.length === 0, page.errors.join('\n  '));
    await page.close();

    // A browser restart on the same profile keeps it too.
    await profile.browser.close();
    const again = await launchBrowser(profile.profileDir);
    try {
      const restarted = await openApp(again.browser, `${site.url}?paused=1`);
      await restarted.evaluate((t) => window.tessaril.journal(t), `1 tap ${kHighScoreButton}\n`);
      await stepTo(restarted, kHighScoresSettleFrames);
      const table = JSON.parse(await restarted.evaluate(() => window.tessaril.state())).highScores;
      check('browser restart: the saved table is read back',
        JSON.stringify(table) === JSON.stringify(wantTable), `page: ${JSON.stringify(table)}`);
    } finally {
      await again.browser.close();
    }
  } finally {
    await profile.close().catch(() => {});
  }
}

function writeJournal(name, text) {
  const file = join(work, name);
  writeFileSync(file, text);
  return file;
}

// ---- A hidden page shown again: at most 10 frames of catch-up, then the normal pace ----
// Another tab brought to the front hides the page as a background tab is hidden: its
// visibility is "hidden" and its animation frames stop. It stays behind long enough that a
// full catch-up would be a hundred frames and more.
const kHiddenMs = 4000;
const kMaxCatchUpFrames = 10;
const kFrameMs = 33;
// How long after showing the page its frames are counted.
const kShownMs = 500;
async function hiddenPage(browser, site) {
  const page = await openApp(browser, site.url);
  await waitFrames(page, kMenuSettleFrames);
  const other = await browser.newPage();
  const before = await page.evaluate(() => window.tessaril.frame());
  const hiddenAt = Date.now();
  await other.bringToFront();
  await new Promise((r) => setTimeout(r, kHiddenMs));
  const hidden = await page.evaluate(() => [document.visibilityState, window.tessaril.frame()]);
  check('hidden page: the page is hidden behind the other tab', hidden[0] === 'hidden', hidden[0]);
  await page.bringToFront();
  const behindMs = Date.now() - hiddenAt;
  const shownAt = Date.now();
  await new Promise((r) => setTimeout(r, kShownMs));
  const after = await page.evaluate(() => window.tessaril.frame());
  const shownMs = Date.now() - shownAt;
  const ran = after - before;
  // Frames due by the clock: those of the shown time, one more for the frame under way, and
  // those run in the moment before the page was hidden.
  const paced = Math.ceil(shownMs / kFrameMs) + 1 + (hidden[1] - before);
  check('hidden page: no burst of frames when shown again',
    ran <= kMaxCatchUpFrames + paced,
    `${ran} frames ran in ${shownMs} ms after ${behindMs} ms hidden ` +
    `(at most ${kMaxCatchUpFrames} + ${paced})`);
  check('hidden page: it runs on once shown', after > hidden[1], `${ran} frames`);
  const kept = await waitFrames(page, kMenuSettleFrames).then(() => true, () => false);
  check('hidden page: it keeps running at its pace', kept);
  await other.close();
  await page.close();
}

// ---- Captured sound: the hello app's clicks, sample for sample; the game's length ----
function compareCaptures(name, webBase64, desktopFile) {
  const web = wavSamples(Buffer.from(webBase64 || '', 'base64'));
  const desktop = wavSamples(readFileSync(desktopFile));
  check(`${name}: the capture's format is the desktop's`,
    JSON.stringify(web.header) === JSON.stringify(desktop.header),
    `page ${JSON.stringify(web.header)}, desktop ${JSON.stringify(desktop.header)}`);
  check(`${name}: the capture is as long as the desktop's`,
    web.samples.length === desktop.samples.length,
    `page ${web.samples.length} samples, desktop ${desktop.samples.length}`);
  return { web: web.samples, desktop: desktop.samples };
}
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i += 1) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
}
// The page's capture equals the desktop's sample for sample, and the desktop's is not silent.
function sameCapture(name, { equal, holds }, webBase64, desktopFile) {
  const { web, desktop } = compareCaptures(name, webBase64, desktopFile);
  const at = firstDifference(web, desktop);
  check(`${name}: ${equal}`, at === -1,
    `first difference at sample ${at}: page ${web[at]}, desktop ${desktop[at]}`);
  check(`${name}: ${holds}`, desktop.some((s) => s !== 0));
}

// ---- The hello example: the same states at the journal's frames, the same clicks ----
const kHelloFrames = [22, 44];
const kHelloEnd = 100;
async function helloExample(browser, site) {
  const journal = join(sourceDir, 'examples/hello/hello.journal');
  const folder = join(work, 'desktop', 'hello');
  runHeadless(hello, folder, ['--replay', journal, '--frames', String(kHelloEnd), '--state',
    'end.json', '--screenshot', 'end.png', '--audio-capture', 'run.wav',
    ...snapshotArgs(kHelloFrames)], join(sourceDir, 'examples/hello/Assets'));
  const page = await openApp(browser, `${site.url}hello/?paused=1&capture=1`);
  const feed = journalFeeder(page, readText(journal));
  for (const n of kHelloFrames) {
    await feed(n);
    await stepTo(page, n);
    sameState(`hello: the state at frame ${n}`, await page.evaluate(() => window.tessaril.state()),
      join(folder, `s${n}.json`));
    await sameScreen(`hello frame ${n}`, page, join(folder, `s${n}.png`), kHelloTextBoxes);
  }
  await feed();
  await stepTo(page, kHelloEnd);
  sameState('hello: the state at the end', await page.evaluate(() => window.tessaril.state()),
    join(folder, 'end.json'));
  await sameScreen('hello end', page, join(folder, 'end.png'), kHelloTextBoxes);
  sameCapture('hello', {
    equal: 'the captured clicks equal the desktop\'s sample for sample',
    holds: 'the capture holds the clicks',
  }, await page.evaluate(() => window.tessaril.capture()), join(folder, 'run.wav'));
  check('hello: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  await page.close();
}

// The game's capture over the panels journey: music plays there too (decoded by the browser
// rather than by the desktop's decoder), so only its length and its sound are compared.
async function gameCapture(browser, site) {
  const name = 'pause_and_panels.journal';
  const text = readText(join(journeys, name));
  const last = journalLength(text);
  const folder = join(work, 'desktop', 'capture');
  runHeadless(cakeline, folder, ['--replay', join(journeys, name), '--frames', String(last),
    '--audio-capture', 'run.wav']);
  const page = await openApp(browser, `${site.url}?paused=1&capture=1`);
  await page.evaluate((t) => window.tessaril.journal(t), text);
  await stepTo(page, last);
  const { web } = compareCaptures('game', await page.evaluate(() => window.tessaril.capture()),
    join(folder, 'run.wav'));
  check('game: the capture is not silence', web.some((s) => s !== 0));
  await page.close();
}

// The game with one music file that cannot be downloaded and one that arrives empty: the page
// leaves out the first and stores the second as it came, and the game runs on as the desktop's
// does with those files missing and damaged, its effects sample for sample.
const kMissingMusic = 'Sounds/Menu.mp3';
const kDamagedMusic = 'Sounds/Play.mp3';
function assetsWithout(from, to, missing, damaged, relative = '') {
  mkdirSync(join(to, relative), { recursive: true });
  for (const entry of readdirSync(join(from, relative), { withFileTypes: true })) {
    const path = relative ? `${relative}/${entry.name}` : entry.name;
    if (entry.isDirectory()) assetsWithout(from, to, missing, damaged, path);
    else if (path === damaged) writeFileSync(join(to, path), '');
    else if (path !== missing) symlinkSync(join(from, path), join(to, path));
  }
}
async function brokenMusic(browser, site) {
  const name = 'pause_and_panels.journal';
  const text = readText(join(journeys, name));
  const last = journalLength(text);
  const folder = join(work, 'desktop', 'broken-music');
  const assets = join(work, 'broken-music-assets');
  assetsWithout(join(dirname(cakeline), 'Assets'), assets, kMissingMusic, kDamagedMusic);
  runHeadless(cakeline, folder, ['--replay', join(journeys, name), '--frames', String(last),
    '--audio-capture', 'run.wav'], assets);
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith(kMissingMusic)) request.abort();
    else if (request.url().endsWith(kDamagedMusic)) request.respond({ status: 200, body: '' });
    else request.continue();
  });
  await openApp(browser, `${site.url}?paused=1&capture=1`, page);
  await page.evaluate((t) => window.tessaril.journal(t), text);
  await stepTo(page, last);
  sameCapture('broken music', {
    equal: 'the capture equals the desktop\'s sample for sample',
    holds: 'the capture holds the effects',
  }, await page.evaluate(() => window.tessaril.capture()), join(folder, 'run.wav'));
  await page.close();
}

// ---- GIF recordings: gif(from, to) and the F9 key's file, downloaded by the page ----
// The menu sliding in after start-up: frames 0 to 45, also recorded by F9 pressed at frame 0
// and again at frame 45. Every frame of the page's GIF is checked against the page's own
// screenshot of it (colour error bounds as for the desktop's recordings).
const kGifTo = 45;
const kGifMaxError = '48';
const kGifMaxMean = '1.5';
const kDownloadWaitMs = 20000;
async function waitForFile(file) {
  const until = Date.now() + kDownloadWaitMs;
  while (!existsSync(file) && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  return existsSync(file);
}
async function gifRecordings(browser, site) {
  const folder = join(work, 'gif');
  const downloads = join(folder, 'downloads');
  mkdirSync(downloads, { recursive: true });
  runHeadless(cakeline, join(folder, 'desktop'), ['--frames', String(kGifTo), '--gif',
    `0:${kGifTo}:menu.gif`]);
  const page = await openApp(browser, `${site.url}?paused=1`);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.evaluate((to) => { window.menuGif = window.tessaril.gif(0, to); }, kGifTo);
  await page.keyboard.press('F9');
  for (let n = 0; n <= kGifTo; n += 1) {
    if (n > 0) await page.evaluate(() => window.tessaril.step(1));
    writeDataUrl(await page.evaluate(() => window.tessaril.screenshot()), join(folder, `s${n}.png`));
  }
  await page.keyboard.press('F9');
  const gif = Buffer.from(await page.evaluate(() => window.menuGif), 'base64');
  writeFileSync(join(folder, 'menu.gif'), gif);
  const compared = spawnSync(gifCompare, [join(folder, 'menu.gif'), join(folder, 's'), '0',
    String(kGifTo), kGifMaxError, kGifMaxMean], { encoding: 'utf8' });
  check('gif(0, 45): every frame is the page\'s screen, unchanged pixels exact',
    compared.status === 0, compared.stdout + compared.stderr);
  const desktop = readFileSync(join(folder, 'desktop', 'menu.gif'));
  check('gif(0, 45): the bytes of the desktop\'s --gif 0:45 (no native-font text there)',
    gif.equals(desktop), `page ${gif.length} bytes, desktop ${desktop.length} bytes`);
  const file = join(downloads, 'recording-0.gif');
  check('F9 twice: the page downloads recording-0.gif', await waitForFile(file));
  check('F9 twice: the download holds frames 0 to 45, as gif(0, 45)',
    existsSync(file) && readFileSync(file).equals(gif));
  const names = Object.keys(await page.evaluate(() => window.tessaril.documents()));
  check('F9 twice: the recording is not kept among the documents',
    !names.some((n) => n.endsWith('.gif')), names.join(', '));
  const kBadRanges = [
    [[5, 2], 'gif(5, 2): the frames must be whole numbers, 0 <= from <= to'],
    [[-1, 3], 'gif(-1, 3): the frames must be whole numbers, 0 <= from <= to'],
    [[0, 3], 'gif(0, 3): frames 0 to 3 were already over when \'/tmp/range-2.gif\' was ' +
      'asked for'],
  ];
  for (const [[from, to], want] of kBadRanges) {
    const got = await page.evaluate((f, t) => window.tessaril.gif(f, t).then(
      () => 'resolved', (e) => e.message), from, to);
    check(`gif(${from}, ${to}) is refused with its reason`, got === want, got);
  }
  check('GIF recordings: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  await page.close();
}

// ---- The offline copy: a visit, the server gone, the game plays and keeps its scores ----
// Each of these serves a copy of the site of its own, so that its server can be stopped or the
// copy changed as a new build would change it.
const kWorkerWaitMs = 60000;
function siteCopy(name) {
  const dir = join(work, name);
  rmSync(dir, { recursive: true, force: true });
  cpSync(siteDir, dir, { recursive: true });
  return dir;
}
// The cache the site's worker names (its build's version), read from the copy's sw.js.
function workerCache(dir) {
  const text = readText(join(dir, 'sw.js'));
  const prefix = /const CACHE_PREFIX = '([^']+)'/.exec(text)[1];
  return prefix + /const CACHE = CACHE_PREFIX \+ '([^']+)'/.exec(text)[1];
}
// Waits until the page is controlled by the site's worker and the cache NAME is the only cache
// of the game, holding every file the worker lists.
async function offlineCopyReady(page, name) {
  await page.waitForFunction(async (want) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('tessaril-cakeline-'));
    if (names.length !== 1 || names[0] !== want) return false;
    const held = await (await caches.open(want)).keys();
    return held.length >= 10;
  }, { timeout: kWorkerWaitMs, polling: 200 }, name);
}
// The high-score journey replayed to its end in a paused page: the table it saves.
async function playHighScoreJourney(page) {
  const text = readText(join(journeys, 'new_high_score.journal'));
  await page.evaluate((t) => window.tessaril.journal(t), text);
  await stepTo(page, journalLength(text));
  await page.evaluate(() => window.tessaril.documentsStored());
  return JSON.parse(await page.evaluate(() => window.tessaril.state())).highScores;
}
async function highScoresShown(page) {
  await page.evaluate((t) => window.tessaril.journal(t), `1 tap ${kHighScoreButton}\n`);
  await stepTo(page, kHighScoresSettleFrames);
  return JSON.parse(await page.evaluate(() => window.tessaril.state()));
}
function desktopHighScores() {
  const journal = join(journeys, 'new_high_score.journal');
  const folder = join(work, 'desktop', 'offline');
  runHeadless(cakeline, folder, ['--replay', journal, '--frames',
    String(journalLength(readText(journal))), '--state', 'end.json']);
  return JSON.parse(readText(join(folder, 'end.json'))).highScores;
}

async function offlinePlay() {
  const dir = siteCopy('offline-site');
  const server = await serveSite(dir);
  const fresh = await launchBrowser();
  try {
    let page = await openApp(fresh.browser, server.url);
    await waitFrames(page, kMenuSettleFrames);
    await offlineCopyReady(page, workerCache(dir));
    check('offline: after one visit the worker holds the site', true);
    server.close();
    await new Promise((r) => setTimeout(r, 500));
    const reached = await page.evaluate((u) => fetch(u, { cache: 'no-store' }).then(() => true,
      () => false), `${server.url}sw.js`);
    check('offline: the server is gone', !reached);
    page = await openApp(fresh.browser, `${server.url}?paused=1`, page);
    check('offline: the page starts with the server gone',
      await page.evaluate(() => window.tessaril.frame()) === 0);
    const table = await playHighScoreJourney(page);
    const want = desktopHighScores();
    check('offline: the high-score journey ends with the desktop\'s table',
      JSON.stringify(table) === JSON.stringify(want), JSON.stringify(table));
    page = await openApp(fresh.browser, `${server.url}?paused=1`, page);
    const after = await highScoresShown(page);
    check('offline: after another reload the score is in the table',
      after.screen === 'HighScores' && JSON.stringify(after.highScores) === JSON.stringify(want),
      `${after.screen} ${JSON.stringify(after.highScores)}`);
    await page.screenshot({ path: join(work, 'web-offline.png') });
    check('offline: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  } finally {
    await fresh.close();
    server.close();
  }
}

// ---- An update: a changed build is taken on the next visits, its old cache goes ----
const kChangedMark = '<meta name="tessaril-test-build" content="changed">';
async function updatedSite() {
  const dir = siteCopy('update-site');
  const server = await serveSite(dir);
  const fresh = await launchBrowser();
  try {
    let page = await openApp(fresh.browser, `${server.url}?paused=1`);
    const oldCache = workerCache(dir);
    const table = await playHighScoreJourney(page);
    await page.evaluate(() => window.tessaril.resume());
    await waitFrames(page, kMenuSettleFrames);
    await offlineCopyReady(page, oldCache);
    // A changed build: another page, and its worker made again as the build makes it.
    const html = readText(join(dir, 'index.html'));
    writeFileSync(join(dir, 'index.html'), html.replace('<head>', `<head>\n${kChangedMark}`));
    execFileSync('cmake', [`-DSITE=${dir}`, '-DAPP=cakeline',
      `-DTEMPLATE=${join(sourceDir, 'runtime/platform/web/web_worker.js')}`,
      '-P', join(sourceDir, 'cmake/TessarilWebWorker.cmake')]);
    const newCache = workerCache(dir);
    check('update: the changed build names a cache of its own', newCache !== oldCache, newCache);
    page = await openApp(fresh.browser, server.url, page);
    await waitFrames(page, kMenuSettleFrames);
    await offlineCopyReady(page, newCache);
    page = await openApp(fresh.browser, `${server.url}?paused=1`, page);
    check('update: the second visit runs the changed build', await page.evaluate(() =>
      document.querySelector('meta[name="tessaril-test-build"]') !== null));
    const names = await page.evaluate(() => caches.keys());
    check('update: the old build\'s cache is gone', !names.includes(oldCache) &&
      names.includes(newCache), names.join(', '));
    const after = await highScoresShown(page);
    check('update: the scores stay', JSON.stringify(after.highScores) === JSON.stringify(table),
      JSON.stringify(after.highScores));
    check('update: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  } finally {
    await fresh.close();
    server.close();
  }
}

// ---- In a subfolder of another site, and inside a frame of another page ----
// A portal's own site: the game in games/cake/ (every address of the site is relative), and a
// page of the portal that embeds the hello example in a frame. The first click into the frame
// gives the app the keys.
const kHelloNameField = [267, 213];  // window coordinates of the hello app's name field
async function subfolderAndFrame(browser) {
  const portal = join(work, 'portal');
  rmSync(portal, { recursive: true, force: true });
  mkdirSync(join(portal, 'games'), { recursive: true });
  symlinkSync(siteDir, join(portal, 'games', 'cake'));
  writeFileSync(join(portal, 'embed.html'), '<!doctype html><title>Portal</title>' +
    '<p>A portal page</p><iframe id="game" src="games/cake/hello/" width="760" height="520">' +
    '</iframe>');
  const server = await serveSite(portal);
  try {
    const page = await openApp(browser, `${server.url}games/cake/`);
    await waitFrames(page, kMenuSettleFrames);
    const p = await pagePoint(page, kNewGame);
    await page.mouse.click(p.x, p.y);
    const screen = await waitForScreen(page, 'Ready').catch(() => screenOf(page));
    check('subfolder: a real click on New game opens the Ready screen', screen === 'Ready', screen);
    check('subfolder: no page errors', page.errors.length === 0, page.errors.join('\n  '));
    await page.close();

    const outer = await browser.newPage();
    const errors = [];
    outer.on('pageerror', (e) => errors.push(String(e)));
    outer.on('response', (r) => {
      if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) {
        errors.push(`${r.status()} ${r.url()}`);
      }
    });
    await outer.goto(`${server.url}embed.html`, { waitUntil: 'load' });
    const frame = await (await outer.$('#game')).contentFrame();
    await frame.waitForFunction(() => window.tessaril !== undefined, { timeout: kFrameWaitMs });
    await frame.waitForFunction(() => window.tessaril.frame() > 5, { timeout: kFrameWaitMs });
    const box = await (await outer.$('#game')).boundingBox();
    const field = await frame.evaluate((x, y) => window.tessaril.pagePoint(x, y), ...kHelloNameField);
    await outer.mouse.click(box.x + field.x, box.y + field.y);
    await outer.keyboard.type('Ada');
    await frame.waitForFunction(() => JSON.parse(window.tessaril.state()).name === 'Ada',
      { timeout: kFrameWaitMs, polling: 50 }).catch(() => {});
    const name = JSON.parse(await frame.evaluate(() => window.tessaril.state())).name;
    check('frame: a real click and typed characters reach the app', name === 'Ada', `name '${name}'`);
    check('frame: no page errors', errors.length === 0, errors.join('\n  '));
    await outer.close();
  } finally {
    server.close();
  }
}

// ---- A phone: the app's screen alone, filling the viewport, page buttons for the device ----
const kPhoneViewports = [
  { name: 'portrait phone', width: 390, height: 844, turn: true },
  { name: 'landscape phone', width: 844, height: 390, turn: false },
];
const kScreenAspect = 480 / 320;
async function phoneViewport(browser, site) {
  for (const v of kPhoneViewports) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.setViewport({ width: v.width, height: v.height, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true });
    await openApp(browser, site.url, page);
    await waitFrames(page, kMenuSettleFrames);
    const fit = await page.evaluate(() => {
      const box = document.getElementById('device').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return { width: box.width, height: box.height, viewWidth: window.innerWidth,
        stageHeight: stage.height, turn: !document.getElementById('turn-note').hidden,
        bar: !document.getElementById('phone-bar').hidden };
    });
    check(`${v.name}: the app screen alone fills the viewport's width or height`,
      Math.abs(fit.width / fit.height - kScreenAspect) < 0.01 &&
      (Math.abs(fit.width - fit.viewWidth) < 1 || Math.abs(fit.height - fit.stageHeight) < 1),
      JSON.stringify(fit));
    check(`${v.name}: the device's buttons are on the page`, fit.bar);
    check(`${v.name}: ${v.turn ? 'asks' : 'does not ask'} to be turned`, fit.turn === v.turn);
    await page.screenshot({ path: join(work, `${v.name.replace(' ', '-')}.png`) });
    const p = await pagePoint(page, kNewGame);
    await page.touchscreen.tap(p.x, p.y);
    const screen = await waitForScreen(page, 'Ready').catch(() => screenOf(page));
    check(`${v.name}: a real tap on New game opens the Ready screen`, screen === 'Ready', screen);
    await page.tap('#home-button');
    const ended = await page.waitForFunction(() => !document.getElementById('ended').hidden,
      { timeout: kFrameWaitMs }).then(() => true, () => false);
    check(`${v.name}: the page's home button ends the app as the skin's does`, ended);
    check(`${v.name}: no page errors`, page.errors.length === 0, page.errors.join('\n  '));
    await page.close();
  }
}

// ---- Without a secure context: no offline copy, the ScriptProcessor, and the game plays ----
// The site under a name of its own that resolves to this machine: plain http from another host
// as far as the browser knows.
const kInsecureHost = 'plain-http.test';
async function insecureContext(site) {
  const port = new URL(site.url).port;
  const fresh = await launchBrowser(undefined, [
    `--host-resolver-rules=MAP ${kInsecureHost} 127.0.0.1`, '--disable-features=HttpsUpgrades']);
  try {
    const page = await openApp(fresh.browser, `http://${kInsecureHost}:${port}/`);
    await waitFrames(page, kMenuSettleFrames);
    const p = await pagePoint(page, kNewGame);
    await page.mouse.click(p.x, p.y);
    const screen = await waitForScreen(page, 'Ready').catch(() => screenOf(page));
    check('plain http: a real click on New game opens the Ready screen', screen === 'Ready', screen);
    const seen = await page.evaluate(() => ({ secure: window.isSecureContext,
      worker: 'serviceWorker' in navigator, output: window.Module.tessarilPage.audioOutput }));
    check('plain http: no secure context, no offline copy, sound through the ScriptProcessor',
      !seen.secure && !seen.worker && seen.output === 'script processor', JSON.stringify(seen));
    check('plain http: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  } finally {
    await fresh.close();
  }
}

// ---- Storage refused: one clear line, and a round plays with session-only scores ----
const kStorageLine = 'Scores cannot be kept here: the browser does not let this page store ' +
  'them (a private window, or no room left). They last until the page is closed.';
async function storageRefused(browser, site) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('The user denied permission to access the database.',
        'SecurityError');
    };
  });
  await openApp(browser, `${site.url}?paused=1`, page);
  const line = await page.evaluate(() => {
    const note = document.getElementById('storage-note');
    return note && !note.hidden ? note.textContent : null;
  });
  check('storage refused: the page says so in one line', line === kStorageLine, line);
  await page.evaluate((t) => window.tessaril.journal(t),
    `1 tap ${kNewGame.join(' ')}\n30 tap ${kPlay.join(' ')}\n`);
  await stepTo(page, 60);
  const state = JSON.parse(await page.evaluate(() => window.tessaril.state()));
  check('storage refused: a round plays', state.screen === 'Round', state.screen);
  check('storage refused: no page errors', page.errors.length === 0, page.errors.join('\n  '));
  await page.close();
}

// ---- The run ----
mkdirSync(work, { recursive: true });
const site = await serveSite(siteDir);
const shared = await launchBrowser();
try {
  for (const journey of kJourneys) {
    await group(`journey ${journey.journal}`, () => replayJourney(shared.browser, site, journey));
  }
  await group('real mouse and touch', () => realInput(shared.browser, site));
  await group('typed name, reload and restart', () => typedNameAndReload(shared.browser, site));
  await group('hidden page', () => hiddenPage(shared.browser, site));
  await group('hello example', () => helloExample(shared.browser, site));
  await group('game capture', () => gameCapture(shared.browser, site));
  await group('broken music', () => brokenMusic(shared.browser, site));
  await group('GIF recordings', () => gifRecordings(shared.browser, site));
  await group('offline play', () => offlinePlay());
  await group('an update', () => updatedSite());
  await group('storage refused', () => storageRefused(shared.browser, site));
  await group('subfolder and frame', () => subfolderAndFrame(shared.browser));
  await group('phone viewport', () => phoneViewport(shared.browser, site));
  await group('plain http', () => insecureContext(site));
} finally {
  await shared.close();
  site.close();
}
console.log(`${passes} passed, ${fails} failed`);
process.exit(fails === 0 ? 0 : 1);
