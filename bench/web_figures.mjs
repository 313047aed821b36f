// The web edition's figures in headless chromium: cold and repeat start to the first frame, the
// busiest frame of a round and a whole replayed round against the desktop's, and the frame rate
// and late frames of a visible page.
// Prints Markdown lines; bench/web_figures.sh adds the site's size and the heading.
//
// Usage: node web_figures.mjs SITE_DIR FRAME_STEP_BENCH FOLDER JOURNAL FRAME ROUND_JOURNAL
// (WEB_NODE_MODULES names the folder npm ci ran in, see tests/web/setup.sh.)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { launchBrowser, openApp, serveSite, stepTo } from '../tests/web/lib/browser.mjs';

const [siteDir, stepBench, folder, journalFile, frameArg, roundJournal] =
  process.argv.slice(2);
const busyFrame = Number(frameArg);
const kColdRuns = 5;
const kBusyRuns = 7;
const kRoundRuns = 5;
const kPaceSeconds = 20;
const kFrameMs = 33;
// A frame shown more than half a frame after the one before it was due is late.
const kLateGapMs = kFrameMs * 1.5;

const ms = (x) => `${x.toFixed(1)} ms`;
const ms2 = (x) => `${x.toFixed(2)} ms`;
const ms3 = (x) => `${x.toFixed(3)} ms`;
const least = (xs) => Math.min(...xs);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Records, from the page's first script on, the time (from the start of navigation) at which
// the app has started (window.tessaril defined, frame 0 on the screen) and at which its first
// frame has run, checked on every animation frame.
function stampFirstFrame() {
  window.figureStamps = {};
  const look = () => {
    const t = window.tessaril;
    if (t && window.figureStamps.started === undefined) window.figureStamps.started = performance.now();
    if (t && t.frame() >= 1) {
      window.figureStamps.firstFrame = performance.now();
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// Opens the site in a new page of BROWSER and waits for its first frame; the stamps.
async function firstFrameOf(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(stampFirstFrame);
  await openApp(browser, url, page);
  await page.waitForFunction(() => window.figureStamps.firstFrame !== undefined,
    { timeout: 60000 });
  return page;
}

async function coldStart(site) {
  const started = [];
  const first = [];
  const repeat = [];
  const steps = [];
  for (let run = 0; run < kColdRuns; run += 1) {
    // A fresh browser and profile each time: nothing of the site is cached.
    const fresh = await launchBrowser();
    try {
      const page = await firstFrameOf(fresh.browser, site.url);
      const s = await page.evaluate(() => window.figureStamps);
      started.push(s.started);
      first.push(s.firstFrame);
      steps.push(await page.evaluate(startupSteps));
      // A repeat visit, served by the page's own offline copy once it is in place.
      await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
        (await caches.keys()).length > 0, { timeout: 60000, polling: 100 });
      await page.close();
      const again = await firstFrameOf(fresh.browser, site.url);
      repeat.push(await again.evaluate(() => window.figureStamps.firstFrame));
      await again.close();
    } finally {
      await fresh.close();
    }
  }
  console.log(`- cold start (fresh profile, local server), ${kColdRuns} runs: app started after ` +
    `${started.map(ms).join(', ')}; first frame after ${first.map(ms).join(', ')} ` +
    `(median ${ms(median(first))}; target at most 1200 ms)`);
  console.log(`- repeat visit (the same profile, served by the page's offline copy), ` +
    `${kColdRuns} runs: first frame after ${repeat.map(ms).join(', ')} (median ` +
    `${ms(median(repeat))}; target at most 500 ms)`);
  const names = Object.keys(steps[0]).sort((a, b) => steps[0][a][1] - steps[0][b][1]);
  console.log('- where a cold start\'s time goes (medians of the runs, ms from the start of ' +
    'navigation, from when to when):');
  for (const name of names) {
    const at = (i) => median(steps.map((run) => (run[name] ? run[name][i] : NaN)));
    console.log(`  - ${name}: ${at(0).toFixed(0)} to ${at(1).toFixed(0)}`);
  }
}

// The page's start-up steps: its files' downloads (from the request to the last byte) and the
// page's own marks and measures ("tessaril ..."), each as [from, to] in ms from navigation.
function startupSteps() {
  const steps = {};
  for (const e of performance.getEntriesByType('resource')) {
    steps[`download ${e.name.replace(/^.*\//, '')}`] = [e.startTime, e.responseEnd];
  }
  for (const e of performance.getEntriesByType('mark')) {
    if (e.name.startsWith('tessaril ')) steps[e.name.slice(9)] = [e.startTime, e.startTime];
  }
  for (const e of performance.getEntriesByType('measure')) {
    if (e.name.startsWith('tessaril ')) {
      steps[e.name.slice(9)] = [e.startTime, e.startTime + e.duration];
    }
  }
  steps['app started'] = [window.figureStamps.started, window.figureStamps.started];
  steps['first frame'] = [window.figureStamps.firstFrame, window.figureStamps.firstFrame];
  return steps;
}

// The page after its start-up's work: the music's decodings finished and taken (they start
// after the first frame and run beside the frames), and time for the browser to compile the
// code that has run so far at its best (code runs first as compiled for a quick start).
const kMusicTracks = 2;
const kCompileSettleMs = 2000;
async function warmUp(page) {
  await page.waitForFunction((tracks) =>
    performance.getEntriesByName('tessaril mp3 ready').length >= tracks, { timeout: 60000 },
  kMusicTracks);
  await new Promise((resolve) => { setTimeout(resolve, kCompileSettleMs); });
}

// The busiest frame: the page with its clock stopped runs the journal to the frame before and
// warms up, then step(1) runs it and the page reports how long the frame took inside wasm
// (lastStepMs, timed by the host around the frame); the desktop's frame_step_bench does the
// same headless. Taken alternately, the least of each is the figure (other work on the machine
// only ever adds time). How long the whole step(1) took, with its wait for the page's next
// animation frame, is kept beside it for comparison.
async function busiestFrame(browser, site) {
  const journal = readFileSync(journalFile, 'utf8');
  const web = [];
  const stepped = [];
  const desktop = [];
  for (let run = 0; run < kBusyRuns; run += 1) {
    const out = execFileSync(stepBench, [folder, journalFile, String(busyFrame)], { encoding: 'utf8' });
    desktop.push(Number(/: (\d+) us/.exec(out)[1]) / 1000);
    const page = await openApp(browser, `${site.url}?paused=1`);
    await page.evaluate((t) => window.tessaril.journal(t), journal);
    await stepTo(page, busyFrame - 1);
    await warmUp(page);
    const [inside, whole] = await page.evaluate(async () => {
      const start = performance.now();
      await window.tessaril.step(1);
      return [window.tessaril.lastStepMs(), performance.now() - start];
    });
    web.push(inside);
    stepped.push(whole);
    await page.close();
  }
  const ratio = least(web) / least(desktop);
  console.log(`- the busiest frame (frame ${busyFrame} of bench/busy_round.journal), ${kBusyRuns} ` +
    `alternating runs after warm-up: the page's frame inside wasm least ${ms2(least(web))} (median ` +
    `${ms2(median(web))}; the whole step(1) least ${ms(least(stepped))}), desktop headless ` +
    `frame least ${ms2(least(desktop))} (median ${ms2(median(desktop))}); ratio of the least ` +
    `times ${ratio.toFixed(2)} (target at most 1.5)`);
}

// A whole replayed round: the page with its clock stopped runs the first frame of a long
// journal (a level played to the next and quit), warms up, and steps through the rest with
// step(n), timed around the call; the desktop's frame_step_bench times the same frames inside
// its process, after its start-up. Per frame, least of the runs.
async function replayedRound(browser, site) {
  const journal = readFileSync(roundJournal, 'utf8');
  const frames = Number(/^# frames (\d+)/m.exec(journal)?.[1] ?? 0) ||
    Math.max(...journal.split('\n').filter((l) => /^\d/.test(l))
      .map((l) => Number(l.split(' ')[0]))) + 60;
  const timed = frames - 1;  // frames 2 to the last
  const web = [];
  const desktop = [];
  for (let run = 0; run < kRoundRuns; run += 1) {
    const out = execFileSync(stepBench, [folder, roundJournal, '2', String(timed)],
      { encoding: 'utf8' });
    desktop.push(Number(/([\d.]+) us a frame/.exec(out)[1]) / 1000);
    const page = await openApp(browser, `${site.url}?paused=1`);
    await page.evaluate((t) => window.tessaril.journal(t), journal);
    await stepTo(page, 1);
    await warmUp(page);
    web.push(await page.evaluate(async (n) => {
      const start = performance.now();
      await window.tessaril.step(n);
      return (performance.now() - start) / n;
    }, timed));
    await page.close();
  }
  console.log(`- a whole replayed round (frames 2 to ${frames} of ` +
    `tests/journeys/level_to_next_and_quit.journal), ${kRoundRuns} runs after warm-up: the ` +
    `page's step(n) least ${ms3(least(web))} a frame, the desktop headless least ` +
    `${ms3(least(desktop))} a frame; round ratio ${(least(web) / least(desktop)).toFixed(2)} ` +
    `(target at most 3)`);
}

// The frame rate of a visible page playing the busy round: every animation frame the page's
// frame count is noted with the time; a frame is late when more than one frame ran in one
// animation frame (a catch-up) or when it came more than 1.5 frame periods after the last.
async function pace(browser, site) {
  const page = await openApp(browser, `${site.url}?paused=1`);
  await page.evaluate((t) => window.tessaril.journal(t), readFileSync(journalFile, 'utf8'));
  const samples = await page.evaluate((seconds) => new Promise((resolve) => {
    const seen = [];
    const end = performance.now() + seconds * 1000;
    const look = (now) => {
      seen.push([now, window.tessaril.frame()]);
      if (now < end) requestAnimationFrame(look); else resolve(seen);
    };
    window.tessaril.resume();
    requestAnimationFrame(look);
  }), kPaceSeconds);
  const visibility = await page.evaluate(() => document.visibilityState);
  await page.close();
  let caughtUp = 0;
  let gaps = 0;
  let lastChange = samples[0][0];
  for (let i = 1; i < samples.length; i += 1) {
    const ran = samples[i][1] - samples[i - 1][1];
    if (ran === 0) continue;
    caughtUp += ran - 1;
    if (samples[i][0] - lastChange > kLateGapMs) gaps += 1;
    lastChange = samples[i][0];
  }
  const frames = samples.at(-1)[1] - samples[0][1];
  const seconds = (samples.at(-1)[0] - samples[0][0]) / 1000;
  const late = caughtUp + gaps;
  console.log(`- a visible page (visibility "${visibility}") playing the busy round for ` +
    `${seconds.toFixed(1)} s: ${frames} frames, ${(frames / seconds).toFixed(2)} frames a second; ` +
    `late frames: ${late} (${caughtUp} run as catch-up, ${gaps} after a gap over ` +
    `${ms(kLateGapMs)}), ${(late / frames * 100).toFixed(2)} in 100 (target 30 a second, at most 1 in 100)`);
}

const site = await serveSite(siteDir);
try {
  await coldStart(site);
  const shared = await launchBrowser();
  try {
    await busiestFrame(shared.browser, site);
    await replayedRound(shared.browser, site);
    await pace(shared.browser, site);
  } finally {
    await shared.close();
  }
} finally {
  site.close();
}
