// What the browser tests and the web benchmark share: a static server for a built site, Debian's
// Chromium started through Playwright on a closed network, and a phone's browser profile.
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {execFileSync} from "node:child_process";
import {inflateSync} from "node:zlib";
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

// A screenshot of the page at one pixel per CSS pixel, decoded: {width, height, at(x, y) -> [r, g, b]}.
export async function shot(page) {
  const png = await page.screenshot({scale: "css"});
  return decodePng(png);
}

// Decodes an 8-bit RGB or RGBA PNG without interlacing (what Chromium writes).
export function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset), type = buffer.toString("latin1", offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error("unsupported PNG");
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0, b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = value & 255;
    }
  }
  const at = (x, y) => {
    const i = (Math.round(y) * width + Math.round(x)) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  };
  return {width, height, at};
}

// The bounding box {x0, y0, x1, y1, count} of the pixels of `image` (within `area`, default all) for which
// `test([r, g, b])` holds; null when none do.
export function regionOf(image, test, area = {x0: 0, y0: 0, x1: image.width - 1, y1: image.height - 1}) {
  let box = null;
  for (let y = area.y0; y <= area.y1; ++y) {
    for (let x = area.x0; x <= area.x1; ++x) {
      if (!test(image.at(x, y))) continue;
      if (!box) box = {x0: x, y0: y, x1: x, y1: y, count: 0};
      box.x0 = Math.min(box.x0, x); box.x1 = Math.max(box.x1, x);
      box.y0 = Math.min(box.y0, y); box.y1 = Math.max(box.y1, y);
      ++box.count;
    }
  }
  return box;
}

// A one-finger drag through CDP's touch events, in CSS pixels, over `steps` moves of one frame each.
export async function touchDrag(page, from, to, steps = 20) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(from)});
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.waitForTimeout(30);
    await cdp.send("Input.dispatchTouchEvent",
                   {type: "touchMove", touchPoints: point({x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t})});
  }
  await page.waitForTimeout(200);
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
}
