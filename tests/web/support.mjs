// What the browser tests and the web benchmark share: a static server for a built site, Debian's
// Chromium started through Playwright on a closed network, and a phone's browser profile.
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {execFileSync} from "node:child_process";
import path from "node:path";
import {chromium} from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json", ".webmanifest": "application/manifest+json",
};

// Serves the files below `root` on 127.0.0.1 (a free port); `offline()` makes it refuse every request,
// as a cut network would. Returns {url, close, offline, online, requests}.
export async function serve(root) {
  let down = false;
  const requests = [];
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests.push(name);
    if (down) return req.socket.destroy();
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ""), name.endsWith("/") ? "index.html" : "");
    if (!file.startsWith(path.resolve(root))) return res.writeHead(403).end();
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      const body = await readFile(file);
      res.writeHead(200, {"content-type": TYPES[path.extname(file)] ?? "application/octet-stream", "cache-control": "no-cache"});
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    offline() { down = true; },
    online() { down = false; },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// Debian's Chromium, found on PATH (Playwright cannot download browsers here).
export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {}
  }
  throw new Error("No Chromium on PATH: install Debian's chromium package (scripts/test does)");
}

// Headless, with WebGL2 through SwiftShader, and no traffic of the browser's own.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-default-apps",
           "--disable-features=Translate,MediaRouter,OptimizationHints"],
  });
}

// A phone in portrait: touch, 390 x 844 CSS pixels at a device pixel ratio of 3.
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

// Opens the page and waits until the game has drawn its first frame; the page's errors are collected.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") page.errors.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
  return page;
}
