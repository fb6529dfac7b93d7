// The game page in a phone's browser (Debian's Chromium, touch, 390 x 844 CSS pixels at a pixel ratio of
// 3): the first level as the camera shows it, a touch drag that wins it, saves that outlive a reload and a
// hidden page, vibration on a pick, offline play from the worker's cache, and a turn to landscape.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {existsSync} from "node:fs";
import {cp, mkdtemp, readFile, rm, writeFile} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {PHONE, launch, openGame, regionOf, serve, shot} from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.VANTREL_WEB_SITE ?? path.resolve(here, "../../build-web/site");
// The desktop game, to read a save the browser wrote (scripts/test builds it first).
const desktop = [process.env.VANTREL_BINARY, path.resolve(here, "../../build/vantrel")].find((f) => f && existsSync(f));

// Colour classes of the first levels' look.
const isBrickRed = ([r, g, b]) => r > 200 && g < 90 && b < 100;         // a red chocolate
const isPieceRed = ([r, g, b]) => r > 200 && g < 55 && b < 75;          // the same, not the box's rim
const isBoxFrame = ([r, g, b]) => r > 200 && g > 40 && g < 110 && b > 70 && b < 140;  // the box's rim
const isCard = ([r, g, b]) => r > 245 && g > 200 && g < 235 && b > 205 && b < 240;  // the pattern's pink card
const isTray = ([r, g, b]) => r > 245 && g > 245 && b > 230;           // the tray's cream

const centre = (box) => ({x: (box.x0 + box.x1) / 2, y: (box.y0 + box.y1) / 2});
const near = (box, x, y, tolerance, what) => {
  assert.ok(box, `${what} is not drawn`);
  const c = centre(box);
  assert.ok(Math.abs(c.x - x) <= tolerance && Math.abs(c.y - y) <= tolerance,
            `${what} is drawn around (${c.x}, ${c.y}), not around (${x}, ${y}): ${JSON.stringify(box)}`);
};

// Where the camera puts the first level on this phone, in CSS pixels.
const PATTERN = {x: 195, y: 223}, BOX = {x: 195, y: 543}, PIECE = {x: 195, y: 708};
const PATTERN_AREA = {x0: 60, y0: 120, x1: 330, y1: 300};
const PLAY_AREA = {x0: 0, y0: 400, x1: 389, y1: 700};  // between the pattern and the slot's pin

// Replaces the vibration call (the phone's motor) by one that records the patterns it is given.
async function recordVibration(page) {
  await page.evaluate(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
}
const vibrations = (page) => page.evaluate(() => window.vibrations);

// A finger drag through CDP's touch events (CSS pixels). The finger rests until the piece lifts, as a
// player's does: the game picks a piece once a press outlasts a tap (0.1 s of game time, which a slow
// software rasteriser stretches), and a press that began while the level was opening (input locked) is
// not taken, so the finger lands again. A second finger may land midway and must change nothing.
// With `until`, the finger then keeps moving, as a player's eye guides it, until the piece is drawn
// around that point: a piece picked while the level still opens floats at another height above the
// finger, and a slow machine opens the level for longer.
async function drag(page, from, to, {secondFinger = null, until = null} = {}) {
  const cdp = await page.context().newCDPSession(page);
  const finger = (p, id = 1) => ({x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1});
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  const pulses = (await vibrations(page))?.length ?? 0;
  for (let attempt = 0; attempt < 4; ++attempt) {
    await send("touchStart", [finger(from)]);
    await page.waitForTimeout(150);
    const picked = await page.waitForFunction((n) => !window.vibrations || window.vibrations.length > n, pulses,
                                              {timeout: 1500}).then(() => true, () => false);
    if (picked) break;
    await send("touchEnd", []);
    await page.waitForTimeout(300);
  }
  const steps = 16;
  for (let i = 1; i <= steps; ++i) {
    const p = {x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps};
    const others = secondFinger && i > steps / 2 ? [finger(secondFinger, 2)] : [];
    if (secondFinger && i === Math.floor(steps / 2) + 1) await send("touchStart", [finger(p), ...others]);
    await send("touchMove", [finger(p), ...others]);
    await page.waitForTimeout(40);
  }
  await page.waitForTimeout(300);
  for (let p = to, attempt = 0; until && attempt < 10; ++attempt) {
    const piece = regionOf(await shot(page), isPieceRed, PLAY_AREA);
    const c = piece && centre(piece);
    if (c && Math.abs(c.x - until.x) <= 10 && Math.abs(c.y - until.y) <= 10) break;
    if (c) p = {x: p.x + until.x - c.x, y: p.y + until.y - c.y};
    await send("touchMove", [finger(p), ...(secondFinger ? [finger(secondFinger, 2)] : [])]);
    await page.waitForTimeout(300);
  }
  if (secondFinger) {
    await send("touchMove", [finger(secondFinger, 2)]);  // the first finger lifts, the second stays
    await page.waitForTimeout(100);
  }
  await send("touchEnd", []);
  await cdp.detach();
}

// Waits until the pattern shows `bricks` red chocolates side by side (a level's look: one on level 1,
// two on level 2), judged by the width of the red in the pattern against one chocolate's.
async function waitForPatternWidth(page, bricks, timeout = 30000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeout) {
    last = regionOf(await shot(page), isBrickRed, PATTERN_AREA);
    if (last && Math.round((last.x1 - last.x0 + 1) / 40) === bricks) return last;
    await page.waitForTimeout(250);
  }
  assert.fail(`the pattern never showed ${bricks} chocolate(s) in a row; last red there: ${JSON.stringify(last)}`);
}

// The save folder as IndexedDB holds it: {path: {time, size}}.
function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/vantrel");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve({});
      const store = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA");
      const keys = store.getAllKeys(), values = store.getAll();
      values.onsuccess = () => {
        const files = {};
        keys.result.forEach((key, i) => {
          const v = values.result[i];
          if (v.contents) files[key] = {time: +new Date(v.timestamp), size: v.contents.length};
        });
        db.close();
        resolve(files);
      };
    };
  }));
}

// The save file's bytes as IndexedDB holds them.
function saveBytes(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/vantrel");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get("/vantrel/VantrelData");
      get.onsuccess = () => { open.result.close(); resolve(Array.from(get.result.contents)); };
    };
  }));
}

async function waitForSave(page, since, timeout = 10000) {
  const start = Date.now();
  for (;;) {
    const save = (await savedFiles(page))["/vantrel/VantrelData"];
    if (save && save.time > since) return save;
    if (Date.now() - start > timeout) assert.fail(`no save written after ${since}: ${JSON.stringify(save)}`);
    await page.waitForTimeout(100);
  }
}

let server, browser;
before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe("the game in a phone's browser", () => {
  test("draws the first level: the pattern above, the box, the piece in the tray", async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [780, 1688],
                     "the canvas is the page's CSS size at the capped pixel ratio of 2");
    await page.waitForTimeout(500);
    const image = await shot(page);
    const brick = regionOf(image, isBrickRed, PATTERN_AREA);
    near(brick, PATTERN.x, PATTERN.y, 10, "the pattern's red chocolate");
    assert.ok(isCard(image.at(PATTERN.x - 45, PATTERN.y)) && isCard(image.at(PATTERN.x + 45, PATTERN.y)),
              "the pattern lies on its card");
    near(regionOf(image, isBoxFrame, {x0: 60, y0: 450, x1: 330, y1: 620}), BOX.x, BOX.y, 10, "the box's rim");
    // Left of the slot's pin, which is red too.
    near(regionOf(image, isBrickRed, {x0: 60, y0: 640, x1: 225, y1: 760}), PIECE.x, PIECE.y, 10, "the piece");
    assert.ok(isTray(image.at(PIECE.x - 95, PIECE.y)), "the piece waits on the tray");
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("the interface clears the phone's notch: the safe area reaches the game", async () => {
    const isTitle = ([r, g, b]) => r < 120 && g < 80 && b < 60 && r > g;  // the brown level title
    const titleTop = async (insets) => {
      const context = await browser.newContext(PHONE);
      if (insets) {
        // What env(safe-area-inset-*) gives on a notched phone.
        await context.addInitScript((css) => {
          document.addEventListener("DOMContentLoaded", () => {
            const style = document.createElement("style");
            style.textContent = css;
            document.head.appendChild(style);
          });
        }, `#safe-area { padding: ${insets} !important; }`);
      }
      const page = await openGame(context, server.url);
      await page.waitForTimeout(300);
      const title = regionOf(await shot(page), isTitle, {x0: 0, y0: 0, x1: 200, y1: 120});
      await context.close();
      assert.ok(title, "the level title is drawn");
      return title.y0;
    };
    const plain = await titleTop(null), notched = await titleTop("47px 0px 34px 0px");
    assert.ok(Math.abs(notched - plain - 47) <= 4, `the title moves down by the top inset: ${plain} -> ${notched}`);
  });

  test("a touch drag wins level 1, with vibration on the pick; a reload resumes at level 2", async () => {
    const context = await browser.newContext(PHONE);
    let page = await openGame(context, server.url);
    await recordVibration(page);
    await page.waitForTimeout(300);
    const before = Date.now();
    await drag(page, PIECE, {x: BOX.x, y: BOX.y + 30}, {secondFinger: {x: 60, y: 780}, until: BOX});
    const pulses = await vibrations(page);
    assert.deepEqual(pulses[0], [8], `a pick is a light pulse first: ${JSON.stringify(pulses)}`);
    await waitForPatternWidth(page, 2);  // the next level is up
    assert.ok((await vibrations(page)).some((p) => JSON.stringify(p) === "[20]"), "the win is a medium pulse");
    await waitForSave(page, before);

    await page.reload();
    await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
    await waitForPatternWidth(page, 2, 5000);
    assert.deepEqual(page.errors, []);

    // The same bytes as the desktop's save file: the desktop game, given them, goes on at level 2 too.
    if (desktop) {
      const folder = await mkdtemp(path.join(tmpdir(), "vantrel-save-"));
      try {
        await writeFile(path.join(folder, "VantrelData"), Buffer.from(await saveBytes(page)));
        execFileSync(desktop, ["--headless", "--save-dir", folder, "--frames", "2", "--dump", path.join(folder, "dump.json")]);
        const dump = JSON.parse(await readFile(path.join(folder, "dump.json"), "utf8"));
        assert.equal(dump.objects.find((o) => o.path === "GameManager").level, 1, "the desktop reads level 2 (index 1)");
      } finally {
        await rm(folder, {recursive: true, force: true});
      }
    }
    await context.close();
  });

  test("a mouse picks a piece too", async () => {
    const context = await browser.newContext({viewport: PHONE.viewport, deviceScaleFactor: 1});
    const page = await openGame(context, server.url);
    await recordVibration(page);
    for (let attempt = 0; attempt < 4 && !(await vibrations(page)).length; ++attempt) {
      await page.mouse.move(PIECE.x, PIECE.y);
      await page.mouse.down();
      await page.waitForTimeout(1000);
      await page.mouse.up();
    }
    assert.deepEqual((await vibrations(page))[0], [8]);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("hiding the page saves, and so does leaving it", async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    await page.waitForTimeout(300);
    const before = Date.now();
    await page.waitForTimeout(20);
    // The page as a phone hides it (another app in front): hidden, then a visibilitychange.
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", {configurable: true, get: () => true});
      Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitForSave(page, before);
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", {configurable: true, get: () => false});
      Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "visible"});
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await recordVibration(page);
    await drag(page, PIECE, {x: PIECE.x, y: PIECE.y - 60});
    assert.deepEqual((await vibrations(page))[0], [8], "the game plays on once the page is back");
    // Leaving the page (closed, or navigated from) runs the game's quit handling, which saves too.
    const beforeLeaving = Date.now();
    await page.waitForTimeout(20);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", {persisted: false})));
    await waitForSave(page, beforeLeaving);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("once the worker is installed, the game starts and plays with the network cut", async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
    });
    server.offline();
    await context.setOffline(true);
    try {
      const asked = server.requests.length;
      await page.reload();
      await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
      await recordVibration(page);
      await page.waitForTimeout(300);
      await drag(page, PIECE, {x: PIECE.x, y: PIECE.y - 60});
      assert.deepEqual((await vibrations(page))[0], [8], "a pick works offline");
      // The browser checks the worker's own script for an update after a navigation, whenever it
      // likes (and fails here, as on a cut network): everything the game loads comes from the cache.
      const game = server.requests.slice(asked).filter((name) => name !== "/sw.js");
      assert.deepEqual(game, [], "nothing of the game reached the server");
      assert.deepEqual(page.errors, []);
    } finally {
      server.online();
      await context.close();
    }
  });

  test("a damaged save is kept aside and a new record starts, as on the desktop", async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    await waitForSave(page, 0);  // a first visit writes a fresh record
    await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open("/vantrel");
      open.onsuccess = () => {
        const store = open.result.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
        const get = store.get("/vantrel/VantrelData");
        get.onsuccess = () => {
          const damaged = {...get.result, timestamp: new Date(), contents: new TextEncoder().encode("\u0001not a save")};
          store.put(damaged, "/vantrel/VantrelData").onsuccess = () => { open.result.close(); resolve(); };
        };
      };
      open.onerror = () => reject(open.error);
    }));
    const before = Date.now();
    await page.reload();
    await page.waitForFunction(() => window.vantrelFirstFrame !== undefined, null, {timeout: 60000});
    await waitForSave(page, before);
    const files = await savedFiles(page);
    const aside = Object.keys(files).filter((name) => name.startsWith("/vantrel/VantrelData.damaged-"));
    assert.equal(aside.length, 1, `the damaged file is kept aside: ${JSON.stringify(files)}`);
    assert.equal(files[aside[0]].size, 11);
    await waitForPatternWidth(page, 1, 5000);  // level 1 again
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("a browser without WebGL 2 gets a message, not a blank page", async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    const asked = server.requests.length;
    await page.goto(server.url);
    await page.waitForSelector("#message", {state: "visible"});
    assert.match(await page.textContent("#message"), /no WebGL 2/);
    assert.ok(!server.requests.slice(asked).includes("/vantrel.wasm"), "the game is not downloaded for nothing");
    await context.close();
  });

  test("a new build served replaces the worker's cache", async () => {
    // A copy of the site, then a "new build" of it: another page and the worker's cache name that says so.
    const copy = await mkdtemp(path.join(tmpdir(), "vantrel-site-"));
    await cp(site, copy, {recursive: true});
    const own = await serve(copy);
    const context = await browser.newContext(PHONE);
    try {
      const page = await openGame(context, own.url);
      const cacheNames = () => page.evaluate(() => caches.keys());
      await page.evaluate(() => navigator.serviceWorker.ready);
      const [first] = await cacheNames();
      assert.match(first, /^vantrel-[0-9a-f]{16}$/);
      const worker = await readFile(path.join(copy, "sw.js"), "utf8");
      await writeFile(path.join(copy, "sw.js"), worker.replace(first, "vantrel-0123456789abcdef"));
      await writeFile(path.join(copy, "index.html"), (await readFile(path.join(copy, "index.html"), "utf8")) + "<!-- next -->\n");
      await page.reload();
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      // The new worker fills its cache, then drops the old one.
      const settled = () => page.evaluate(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === "vantrel-0123456789abcdef" &&
               (await (await caches.open(names[0])).keys()).length > 0;
      });
      for (const start = Date.now(); !(await settled());) {
        assert.ok(Date.now() - start < 20000, `the caches never settled: ${JSON.stringify(await cacheNames())}`);
        await page.waitForTimeout(200);
      }
      const cached = await page.evaluate(async () => {
        const cache = await caches.open("vantrel-0123456789abcdef");
        const page = await cache.match(new URL("index.html", location.href).href);
        return page ? page.text() : JSON.stringify([await caches.keys(), (await cache.keys()).map((r) => r.url)]);
      });
      assert.ok(cached.includes("<!-- next -->"), `the new build's page is the one cached: ${cached.slice(-300)}`);
    } finally {
      await context.close();
      await own.close();
      await rm(copy, {recursive: true, force: true});
    }
  });

  test("turned to landscape, the board stays in view", async () => {
    const context = await browser.newContext(PHONE);
    const page = await openGame(context, server.url);
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => canvas.width === 1688 && canvas.height === 780, null, {timeout: 10000});
    await page.waitForTimeout(500);
    // The tutorial's hand is as light as the tray and swings past the screen's lower edge: the tray is
    // judged on a picture where the hand is within the screen (it is within it most of its swing).
    let image = await shot(page);
    const clear = (box) => box && box.y1 < image.height - 3;
    for (let tries = 0; tries < 20 && !clear(regionOf(image, isTray)); ++tries) {
      await page.waitForTimeout(100);
      image = await shot(page);
    }
    const inView = (box, what) => {
      assert.ok(box, `${what} is not drawn in landscape`);
      assert.ok(box.x0 > 2 && box.y0 > 2 && box.x1 < image.width - 3 && box.y1 < image.height - 3,
                `${what} is cut by the edge of the screen: ${JSON.stringify(box)}`);
    };
    inView(regionOf(image, isCard), "the pattern's card");
    inView(regionOf(image, isBoxFrame), "the box's rim");
    inView(regionOf(image, isTray), "the tray");
    const red = regionOf(image, isBrickRed);
    inView(red, "the chocolates");
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
