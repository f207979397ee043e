#!/bin/sh
# Runs the installed programs in PREFIX as a user would, and lints what was
# installed beside them: the man pages and the desktop entry.
set -eu
prefix=$1
version=$2
fail() {
  echo "installed-tools: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$prefix/share/zembaqix"

for file in bin/zembaqix bin/zembadoc bin/zembaqix-bank bin/zembaqix-screen \
  bin/zembaqix-keys share/zembaqix/ZEMBAQIX.ANS share/zembaqix/ZEMBAQIX.QUE \
  share/zembaqix/ZEMBAQIX.SCR share/zembaqix/ZEMBAQIX.OPN \
  share/man/man6/zembaqix.6 share/man/man6/zembadoc.6 \
  share/man/man1/zembaqix-bank.1 share/man/man1/zembaqix-screen.1 \
  share/man/man1/zembaqix-keys.1 share/applications/zembaqix.desktop \
  bin/zembaqix-window share/man/man6/zembaqix-window.6 \
  share/applications/zembaqix-window.desktop \
  share/icons/hicolor/scalable/apps/zembaqix.svg; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done

for program in zembaqix zembaqix-window zembadoc zembaqix-keys; do
  said=$("$prefix/bin/$program" --version)
  [ "$said" = "$program $version" ] ||
    fail "$program --version says '$said', not '$program $version'"
done

# The installed sources are the installed bank: they check clean, and the
# bank dumped and built again is the same answer file.
"$prefix/bin/zembaqix-bank" check "$data"/questions/*.txt >"$work/check" ||
  fail "the installed question sources do not check: $(cat "$work/check")"
grep -q '^600 questions; ' "$work/check" ||
  fail "check of the installed sources says: $(cat "$work/check")"
"$prefix/bin/zembaqix-bank" dump "$data" >"$work/bank.txt" ||
  fail "dump of the installed bank failed"
"$prefix/bin/zembaqix-bank" build "$work/bank.txt" -o "$work/again" \
  --seed 0 >/dev/null || fail "the dumped bank does not build"
cmp -s "$work/again/ZEMBAQIX.ANS" "$data/ZEMBAQIX.ANS" ||
  fail "the dumped bank builds to a different ZEMBAQIX.ANS"
for screen in SCR OPN; do
  "$prefix/bin/zembaqix-screen" dump "$data/ZEMBAQIX.$screen" \
    >"$work/$screen.txt" || fail "dump of ZEMBAQIX.$screen failed"
  "$prefix/bin/zembaqix-screen" build "$work/$screen.txt" \
    -o "$work/ZEMBAQIX.$screen" || fail "ZEMBAQIX.$screen does not build back"
  cmp -s "$work/ZEMBAQIX.$screen" "$data/ZEMBAQIX.$screen" ||
    fail "ZEMBAQIX.$screen builds back to other bytes"
done

# Every man page lints clean. Pages it refers to are looked for among the
# installed ones, since mandoc searches only the system's.
for page in "$prefix"/share/man/man*/*; do
  mandoc -T lint "$page" >"$work/lint" 2>&1 || true
  # Cross-references are checked below against the installed pages; what
  # mandoc says of the system's own page index is no fault of these pages.
  if grep -v -e 'referenced manual not found' -e 'outdated mandoc.db' \
    "$work/lint" | grep -q .; then
    fail "$(cat "$work/lint")"
  fi
  grep '^\.Xr zemba' "$page" | while read -r _ name section _; do
    [ -f "$prefix/share/man/man$section/$name.$section" ] ||
      fail "$page refers to $name($section), which is not installed"
  done
  if grep -q '@[A-Z_]*@' "$page"; then
    fail "$page keeps a placeholder: $(grep '@[A-Z_]*@' "$page")"
  fi
done
grep -q "$data" "$prefix/share/man/man6/zembaqix.6" ||
  fail "zembaqix(6) does not name the installed data, $data"

for entry in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$entry does not validate"
done
echo "installed-tools: all programs, pages and entries of $prefix are sound"
