// Appended to vantrel.js (--post-js): the data package's files go straight into the in-memory file
// system. Emscripten's packager makes each of its 500 files through FS.createDataFile, a dozen path
// walks and calls apiece, a good part of the start; here each is one node made in its folder, holding
// its bytes of the package as they are, which is where createDataFile's steps end (its canOwn write).
// Any other use of the hook goes the usual way.
(function () {
  var usual = Module["FS_createDataFile"], folders = {};
  // The packager's call: the file's whole path, no name, the bytes.
  Module["FS_createDataFile"] = function (path, name, data, canRead, canWrite, canOwn) {
    var slash = typeof path === "string" ? path.lastIndexOf("/") : -1;
    if (name !== null || slash < 0 || !(data instanceof Uint8Array) || !canOwn) return usual.apply(this, arguments);
    var where = path.slice(0, slash) || "/";
    var folder = folders[where] || (folders[where] = FS.lookupPath(where).node);
    var node = MEMFS.createNode(folder, path.slice(slash + 1), 32768 /* a regular file */ | FS.getMode(canRead, canWrite), 0);
    node.contents = data;
    node.usedBytes = data.length;
    return node;
  };
})();
