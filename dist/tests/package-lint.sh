#!/bin/sh
# Builds the Debian package from the build in BUILD_DIR into OUT_DIR and
# lints it as Debian would: lintian's default profile, failing on any error
# or warning.
set -eu
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
deb=$(ls "$out"/*.deb)
status=0
lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || status=$?
# lintian's note that it runs as root (as the tests may) is no finding.
grep -v 'root privileges' "$out/lintian.log" || true
if [ "$status" -ne 0 ]; then
  echo "package-lint: lintian finds errors or warnings in $deb" >&2
  exit 1
fi
echo "package-lint: $deb has no lintian error or warning"
