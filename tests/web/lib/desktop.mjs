// The desktop's answers to compare the page with: headless runs of cakeline (or another app) in
// folders of their own, and the pictures and sounds they write.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';

// Runs APP headless in FOLDER (made fresh, with the app's Assets/ linked in) with ARGS; throws
// with the run's output when it fails. Files named in ARGS are relative to FOLDER.
export function runHeadless(app, folder, args, assets = join(dirname(resolve(app)), 'Assets')) {
  mkdirSync(folder, { recursive: true });
  try { symlinkSync(assets, join(folder, 'Assets')); } catch { /* there from an earlier run */ }
  const run = spawnSync(resolve(app), ['--headless', '--folder', folder, ...args],
    { cwd: folder, encoding: 'utf8' });
  if (run.status !== 0) {
    throw new Error(`${app} ${args.join(' ')} exited ${run.status}: ${run.stdout}${run.stderr}`);
  }
}

// The options that snapshot the state and the screen at each of FRAMES, named s<N>.json and
// s<N>.png.
export function snapshotArgs(frames) {
  return frames.flatMap((n) => ['--state-at', `${n}:s${n}.json`, '--screenshot-at', `${n}:s${n}.png`]);
}

export function readText(file) {
  return readFileSync(file, 'utf8');
}

// The number of pixels that differ between two PNG files outside RECTS ([x0, y0, x1, y1] each,
// inclusive), painted over on both first; ImageMagick does the decoding and the counting.
export function differingPixels(a, b, rects, work) {
  const draw = rects.flatMap((r) => ['-draw', `rectangle ${r.join(',')}`]);
  const masked = [a, b].map((file, i) => {
    const out = join(work, `masked-${i}.png`);
    execFileSync('convert', [file, '-alpha', 'off', '-fill', 'magenta', ...draw, out]);
    return out;
  });
  const run = spawnSync('compare', ['-metric', 'AE', ...masked, 'null:'], { encoding: 'utf8' });
  const count = Number.parseFloat(run.stderr.trim());
  if (Number.isNaN(count)) throw new Error(`compare failed: ${run.stderr}`);
  return count;
}

// Writes a PNG data URL (as the page's screenshot() gives it) to FILE.
export function writeDataUrl(url, file) {
  const m = /^data:image\/png;base64,(.*)$/s.exec(url || '');
  if (!m) throw new Error(`not a PNG data URL: ${String(url).slice(0, 40)}`);
  writeFileSync(file, Buffer.from(m[1], 'base64'));
}

// A WAV file's 16-bit samples (after its 44-byte header) and its header fields.
export function wavSamples(bytes) {
  const kHeaderBytes = 44;
  const header = {
    channels: bytes.readUInt16LE(22), rate: bytes.readUInt32LE(24), bits: bytes.readUInt16LE(34),
  };
  const data = bytes.subarray(kHeaderBytes);
  const samples = new Int16Array(data.buffer.slice(data.byteOffset, data.byteOffset +
    (data.length & ~1)));
  return { header, samples };
}
