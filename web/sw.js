// The offline worker: keeps every file of this build in a cache named after the build's hash, answers
// from it, and drops the caches of older builds once a new one is installed. (assemble.py fills in the
// build's name and file list.)
const CACHE = "vantrel-@BUILD_HASH@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  // Fetched past the browser's HTTP cache, which may still hold files of the build before.
  const requests = FILES.map((file) => new Request(file, {cache: "reload"}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("vantrel-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
