#!/bin/sh
# Runs the installed programs in PREFIX as a user would, and lints what was
# installed beside them: the man pages, the desktop entries, the software
# centre's metadata and the bash completion. GAMES and DATA are the games'
# directory and their data's, relative to PREFIX.
set -eu
prefix=$1
version=$2
games=$3
data="$prefix/$4"
fail() {
  echo "installed-tools: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for file in "$games/zembaqix" "$games/zembadoc" "$games/zembaqix-window" \
  "$games/zembaqix-terminal" "$games/zembaqix-bank" "$games/zembaqix-screen" \
  "$games/zembaqix-keys" share/man/man6/zembaqix-terminal.6.gz \
  "$4/ZEMBAQIX.ANS" "$4/ZEMBAQIX.QUE" "$4/ZEMBAQIX.SCR" "$4/ZEMBAQIX.OPN" \
  share/man/man6/zembaqix.6.gz share/man/man6/zembadoc.6.gz \
  share/man/man6/zembaqix-window.6.gz share/man/man1/zembaqix-bank.1.gz \
  share/man/man1/zembaqix-screen.1.gz share/man/man1/zembaqix-keys.1.gz \
  share/applications/zembaqix.desktop \
  share/applications/zembaqix-window.desktop \
  share/icons/hicolor/scalable/apps/zembaqix.svg \
  share/doc/zembaqix/copyright share/doc/zembaqix/changelog.gz \
  share/doc/zembaqix/teachers.md "$4/examples/quiz.csv"; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done

for program in "$games/zembaqix" "$games/zembaqix-window" "$games/zembadoc" \
  "$games/zembaqix-keys"; do
  name=${program##*/}
  said=$("$prefix/$program" --version)
  [ "$said" = "$name $version" ] ||
    fail "$name --version says '$said', not '$name $version'"
done

# The installed sources are the installed bank: they check clean, and the
# bank dumped and built again is the same answer file.
"$prefix/$games/zembaqix-bank" check "$data"/questions/*.txt >"$work/check" ||
  fail "the installed question sources do not check: $(cat "$work/check")"
grep -q '^600 questions; ' "$work/check" ||
  fail "check of the installed sources says: $(cat "$work/check")"
"$prefix/$games/zembaqix-bank" dump "$data" >"$work/bank.txt" ||
  fail "dump of the installed bank failed"
"$prefix/$games/zembaqix-bank" build "$work/bank.txt" -o "$work/again" \
  --seed 0 >/dev/null || fail "the dumped bank does not build"
cmp -s "$work/again/ZEMBAQIX.ANS" "$data/ZEMBAQIX.ANS" ||
  fail "the dumped bank builds to a different ZEMBAQIX.ANS"
# The spreadsheet template the teacher's guide starts from builds as it is.
"$prefix/$games/zembaqix-bank" build "$data/examples/quiz.csv" -o "$work/quiz" \
  >/dev/null || fail "the installed spreadsheet template does not build"
for screen in SCR OPN; do
  "$prefix/$games/zembaqix-screen" dump "$data/ZEMBAQIX.$screen" \
    >"$work/$screen.txt" || fail "dump of ZEMBAQIX.$screen failed"
  "$prefix/$games/zembaqix-screen" build "$work/$screen.txt" \
    -o "$work/ZEMBAQIX.$screen" || fail "ZEMBAQIX.$screen does not build back"
  cmp -s "$work/ZEMBAQIX.$screen" "$data/ZEMBAQIX.$screen" ||
    fail "ZEMBAQIX.$screen builds back to other bytes"
done

# Every man page lints clean. Pages it refers to are looked for among the
# installed ones, since mandoc searches only the system's.
for compressed in "$prefix"/share/man/man*/*; do
  page="$work/${compressed##*/}"
  page=${page%.gz}
  gzip -dc "$compressed" >"$page" || fail "$compressed is not gzip"
  mandoc -T lint "$page" >"$work/lint" 2>&1 || true
  # Cross-references are checked below against the installed pages; what
  # mandoc says of the system's own page index is no fault of these pages.
  if grep -v -e 'referenced manual not found' -e 'outdated mandoc.db' \
    "$work/lint" | grep -q .; then
    fail "$(cat "$work/lint")"
  fi
  grep '^\.Xr zemba' "$page" | while read -r _ name section _; do
    [ -f "$prefix/share/man/man$section/$name.$section.gz" ] ||
      fail "$page refers to $name($section), which is not installed"
  done
  if grep -q '@[A-Z_]*@' "$page"; then
    fail "$page keeps a placeholder: $(grep '@[A-Z_]*@' "$page")"
  fi
done
gzip -dc "$prefix/share/man/man6/zembaqix.6.gz" | grep -q "$data" ||
  fail "zembaqix(6) does not name the installed data, $data"

for entry in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$entry does not validate"
done
for metainfo in "$prefix"/share/metainfo/*.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" ||
    fail "$(cat "$work/appstream")"
done
[ "$(ls "$prefix"/share/metainfo | wc -l)" -eq 2 ] ||
  fail "not one metainfo file for each program: $(ls "$prefix"/share/metainfo)"

# Completion: each command completes its own subcommands and options, those
# of a subcommand after it, and the game's words. A case is the words typed
# (the last one the word under the cursor) and a completion it must offer.
completions="$prefix/share/bash-completion/completions"
complete_words() {
  PATH="$prefix/$games:$PATH" bash -c '. "$1/$2"; COMP_WORDS=($3)
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _comp_zembaqix "$2" "${COMP_WORDS[COMP_CWORD]}" ""
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completions" "${1%% *}" "$1"
}
for case in "zembaqix-bank b=build" "zembaqix-bank --h=--help" \
  "zembaqix-bank build --o=--output" "zembaqix-bank import --s=--seed" \
  "zembaqix-bank build --sk=--skip-invalid" \
  "zembaqix-bank check --encoding l=latin1" "zembaqix-bank dump --format c=csv" \
  "zembaqix-screen h=html" "zembaqix-screen show --m=--mono" \
  "zembaqix NOS=NOSOUND" "zembaqix Q=Q:" "zembaqix-window --h=--help" \
  "zembadoc --p=--print" "zembaqix-keys --v=--version"; do
  words=${case%=*}
  want=${case#*=}
  got=$(complete_words "$words")
  printf '%s\n' "$got" | grep -qx -- "$want" ||
    fail "$words<Tab> completes to '$got', not '$want'"
done
echo "installed-tools: all programs, pages and entries of $prefix are sound"
