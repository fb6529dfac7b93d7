#!/usr/bin/env bash
# Builds the browser version and the bare WebGL2 page (scripts/web-build) and measures both side by side
# in headless Chromium: load to first frame, gzip transfer size, CPU per frame while dragging.
# Usage: bench/web_bench.sh [runs]   (10 loads of each page by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build >/dev/null
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.vantrel-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.vantrel-lock)
fi
exec node bench/web_bench.mjs "${1:-10}"
