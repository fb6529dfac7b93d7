// The browser version's speed and size beside a bare WebGL2 page that only clears (bench/web/bare.*),
// both built by scripts/web-build and measured in the same run in headless Chromium as a phone
// (390 x 844 CSS pixels at a pixel ratio of 3):
//   load   page load to the first drawn frame on 127.0.0.1, a fresh browser profile each time (median)
//   size   everything the page loads, each file gzip-compressed, summed
//   cpu    CPU time of all the browser's processes per frame drawn, while a finger drags a piece about
// Usage: node bench/web_bench.mjs [runs]   (bench/web_bench.sh builds first)
import {readFileSync, readdirSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {gzipSync} from "node:zlib";
import {PHONE, launch, serve} from "../tests/web/support.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const runs = Number(process.argv[2] ?? 10);
const pages = [
  {name: "game", dir: path.join(root, "build-web/site"), file: "", drag: true},
  {name: "bare WebGL2", dir: path.join(root, "build-web/bare"), file: "bare.html", drag: false},
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// CPU seconds used so far by every process below this one (the browser and its children).
const ticksPerSecond = 100;  // USER_HZ on Linux
function descendantsCpu() {
  const parents = new Map(), cpu = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
    } catch {}  // gone meanwhile
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = parents.get(pid); p; p = parents.get(p)) {
      if (p === process.pid) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

async function open(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
  return {context, page, firstFrame: await page.evaluate(() => window.vantrelFirstFrame)};
}

async function measureLoad(browser, site, entry) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const {context, firstFrame} = await open(browser, site.url + entry.file);
    times.push(firstFrame);
    await context.close();
  }
  return median(times);
}

async function measureSize(browser, site, entry) {
  site.requests.length = 0;
  const {context, page} = await open(browser, site.url + entry.file);
  await page.waitForTimeout(500);
  await context.close();
  let bytes = 0;
  // The worker fetches the build once more into its cache on the first visit: each file counts once.
  for (const name of new Set(site.requests)) {
    const file = path.join(entry.dir, name.endsWith("/") ? name + "index.html" : name);
    try {
      bytes += gzipSync(readFileSync(file), {level: 9}).length;
    } catch {}  // a request for a missing file (a favicon) moves next to nothing
  }
  return bytes;
}

// A finger takes the piece and circles over the board for `seconds`; frames are counted in the page.
async function measureCpu(browser, site, entry, seconds = 6) {
  const {context, page} = await open(browser, site.url + entry.file);
  await page.waitForTimeout(1500);  // past the level's opening
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send("Input.dispatchTouchEvent", {type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1}]});
  await touch("touchStart", 195, 617);
  await page.waitForTimeout(400);  // the piece lifts
  await page.evaluate(() => {
    window.frames = 0;
    const count = () => { ++window.frames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const cpu0 = descendantsCpu(), start = Date.now();
  let framesDrawn = 0;
  for (let t = 0; Date.now() - start < seconds * 1000; t += 0.05) {
    await touch("touchMove", 195 + 90 * Math.cos(t), 500 + 90 * Math.sin(t));
    await page.waitForTimeout(16);
  }
  framesDrawn = await page.evaluate(() => window.frames);
  const cpu = descendantsCpu() - cpu0;
  await touch("touchEnd", 0, 0);
  await context.close();
  return {perFrameMs: (cpu / framesDrawn) * 1000, fps: framesDrawn / seconds};
}

const browser = await launch();
const results = [];
for (const entry of pages) {
  const site = await serve(entry.dir);
  try {
    results.push({
      name: entry.name,
      load: await measureLoad(browser, site, entry),
      size: await measureSize(browser, site, entry),
      cpu: await measureCpu(browser, site, entry),
    });
  } finally {
    await site.close();
  }
}
await browser.close();

const [game, bare] = results;
const row = (label, g, b, ratio, target) =>
  console.log(`${label.padEnd(34)}${g.padStart(12)}${b.padStart(14)}${ratio.padStart(10)}   ${target}`);
console.log(`Headless Chromium (SwiftShader), phone 390 x 844 x 3; ${runs} loads each`);
row("", "game", "bare WebGL2", "ratio", "aim");
row("load to first frame, median (ms)", game.load.toFixed(0), bare.load.toFixed(0), (game.load / bare.load).toFixed(2),
    "<= 1.5 x bare");
const kib = (n) => (n / 1024).toFixed(0) + " KiB";
row("transfer, gzip", kib(game.size), kib(bare.size), "", `<= 1.2 MiB: ${game.size <= 1.2 * 1024 * 1024 ? "yes" : "no"}`);
row("CPU per frame while dragging (ms)", game.cpu.perFrameMs.toFixed(2), bare.cpu.perFrameMs.toFixed(2),
    (game.cpu.perFrameMs / bare.cpu.perFrameMs).toFixed(2), "<= 2 x bare");
row("frames per second while dragging", game.cpu.fps.toFixed(0), bare.cpu.fps.toFixed(0), "", "");
