// Where the browser version's load to its first frame goes: the steps of the start, as the page and the
// game mark them on the performance timeline ("vantrel: ..."), the downloads' ends and the code's
// compilation, each the median over fresh loads in headless Chromium as a phone (390 x 844 x 3), with
// the time since the page's navigation began and since the step before.
// Usage: node bench/web_timeline.mjs [loads]   (10 by default; scripts/web-build builds the site first)
import path from "node:path";
import {fileURLToPath} from "node:url";
import {PHONE, launch, serve} from "../tests/web/support.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const loads = Number(process.argv[2] ?? 10);

// In the page before its own script: when the code's compilation and instantiation are asked for and
// done (the page compiles it as it downloads; emscripten's runtime alone would instantiate it streaming).
function watchCompilation() {
  for (const [call, step] of [["compileStreaming", "compiling"], ["compile", "compiling"],
                              ["instantiateStreaming", "compiling"], ["instantiate", "instantiating"]]) {
    const original = WebAssembly[call];
    WebAssembly[call] = function (...args) {
      performance.mark(`wasm: ${step}`);
      const done = original.apply(this, args);
      done.then(() => performance.mark(`wasm: ${step} done`), () => {});
      return done;
    };
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const site = await serve(path.join(root, "build-web/site"));
const browser = await launch();
const runs = [];
try {
  for (let i = 0; i <= loads; ++i) {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(watchCompilation);
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
    const steps = await page.evaluate(() => {
      const at = {};
      for (const mark of performance.getEntriesByType("mark")) at[mark.name] ??= mark.startTime;
      for (const file of performance.getEntriesByType("resource")) {
        const name = file.name.split("/").pop();
        if (/^vantrel\.(js|wasm|data)$/.test(name)) at[`${name} downloaded`] = file.responseEnd;
      }
      at["first frame drawn"] = window.vantrelFirstFrame;
      return at;
    });
    if (i) runs.push(steps);  // the first load warms the browser up
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}

const names = [...new Set(runs.flatMap((r) => Object.keys(r)))];
const rows = names.map((name) => ({name, at: median(runs.filter((r) => name in r).map((r) => r[name]))}))
                  .sort((a, b) => a.at - b.at);
console.log(`Headless Chromium (SwiftShader), phone 390 x 844 x 3; median of ${runs.length} loads (ms)`);
console.log(`${"step".padEnd(28)}${"at".padStart(8)}${"since the step before".padStart(24)}`);
let before = 0;
for (const {name, at} of rows) {
  console.log(`${name.padEnd(28)}${at.toFixed(1).padStart(8)}${(at - before).toFixed(1).padStart(24)}`);
  before = at;
}
