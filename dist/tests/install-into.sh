#!/bin/sh
# Installs the build in BUILD_DIR into a fresh PREFIX, for the tests of
# the installed programs.
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
