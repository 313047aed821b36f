// Headless chromium over the DevTools protocol, and the site served by a local static server:
// what the browser tests and the web figures share.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// How long the page may take to load its wasm and start the app (a cold start on a loaded
// machine takes seconds, not minutes).
const kStartTimeoutMs = 120000;
// A page.evaluate may run thousands of frames (step); the protocol must wait for it.
const kProtocolTimeoutMs = 600000;
const kServerStartTimeoutMs = 20000;

// puppeteer-core comes from the folder `npm ci` ran in (WEB_NODE_MODULES, which holds its
// node_modules/), in the build tree rather than beside these scripts.
export function loadPuppeteer() {
  const modules = process.env.WEB_NODE_MODULES;
  if (!modules) throw new Error('WEB_NODE_MODULES is not set (the folder npm ci installed into)');
  return createRequire(join(modules, 'package.json'))('puppeteer-core');
}

// The launch flags that work here as root, without a GPU, with no traffic of chromium's own and
// sound allowed before any gesture (a test has no user to give one); shared memory goes to
// /tmp, as containers often give /dev/shm only a few megabytes.
export const kChromiumFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage',
];

export function chromiumPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

// A browser with a profile folder of its own. profileDir may be given to start again on the
// same profile (a browser restart); otherwise a fresh one is made and removed by close().
// extraArgs are further chromium flags.
export async function launchBrowser(profileDir, extraArgs = []) {
  const puppeteer = loadPuppeteer();
  const owned = !profileDir;
  const dir = profileDir || mkdtempSync(join(tmpdir(), 'tessaril-chromium.'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...kChromiumFlags, `--user-data-dir=${dir}`, ...extraArgs],
    ignoreDefaultArgs: ['--enable-automation'],
    protocolTimeout: kProtocolTimeoutMs,
  });
  return {
    browser,
    profileDir: dir,
    async close() {
      await browser.close();
      if (owned) rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Serves DIR on 127.0.0.1 with Python's static server on a port the system picks (port 0), read
// back from the server's first line, so that parallel runs never collide.
export function serveSite(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
      '--directory', dir, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    // The server goes with this process, however it ends.
    const stop = () => server.kill();
    process.on('exit', stop);
    for (const signal of ['SIGINT', 'SIGTERM']) {
      process.once(signal, () => { stop(); process.exit(1); });
    }
    let out = '';
    const timer = setTimeout(() => {
      server.kill();
      reject(new Error(`the static server did not start: ${out}`));
    }, kServerStartTimeoutMs);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/port (\d+)/);
      if (!m) return;
      clearTimeout(timer);
      resolve({
        url: `http://127.0.0.1:${m[1]}/`,
        close() { server.kill(); },
      });
    });
    server.stderr.on('data', () => {});  // the request log
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the static server ended (status ${code}): ${out}`));
    });
  });
}

// Opens PATH of the site in a new page (or reloads PAGE there) and waits until the app has
// started, that is until window.tessaril is defined. Page errors are gathered in page.errors.
export async function openApp(browser, url, page) {
  if (!page) {
    page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    // A missing file shows as a response of its own (with its address); the console's line
    // for it says no more. The browser's own asking for a favicon is no fault of the site.
    page.on('console', (m) => {
      if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) {
        page.errors.push(m.text());
      }
    });
    page.on('response', (r) => {
      if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) {
        page.errors.push(`${r.status()} for ${r.url()}`);
      }
    });
  }
  await page.goto(url, { waitUntil: 'load', timeout: kStartTimeoutMs });
  await page.waitForFunction(() => window.tessaril !== undefined,
    { timeout: kStartTimeoutMs, polling: 20 });
  return page;
}

// Runs the page's stopped clock on to frame N (the page must have been opened with ?paused=1).
export async function stepTo(page, n) {
  return page.evaluate(async (target) => {
    const left = target - window.tessaril.frame();
    if (left < 0) throw new Error(`already past frame ${target}: ${window.tessaril.frame()}`);
    if (left > 0) await window.tessaril.step(left);
    return window.tessaril.frame();
  }, n);
}

export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}
