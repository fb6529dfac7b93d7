// Appended to vantrel.js (--post-js): the saves are read from IndexedDB into the save folder as soon as
// the file system exists, while the code compiles and the data unpacks, instead of once the game's
// main() runs. src/app/Web.cpp starts the game when Module.savesRead settles: true when they were read,
// false when the browser's storage could not be read (the game then plays from a fresh record without
// writing over what the browser may still hold).
Module.savesRead = new Promise(function (resolve) {
  var folder = "/vantrel";  // kSaveDir in src/app/Web.cpp
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (error) {
    if (error) console.warn("Vantrel: the saved progress could not be read:", error);
    resolve(!error);
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});
