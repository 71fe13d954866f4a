#!/usr/bin/env bash
# The Debian package, checked as a user would meet it: builds it with
# ./package.sh (or takes the .deb given), checks its files and its control
# data, runs lintian, desktop-file-validate and appstreamcli on it, then
# unpacks it into a temporary folder and runs numyra-cli and
# `Numyra --quit-after-start` (offscreen) from there as a user who cannot
# write the program folder: their settings and draws must arrive in their
# own $XDG_DATA_HOME/numyra and nothing may be written beside the program.
# Run by CI (.ci/run) after the tests; it needs the tools scripts/common.sh
# installs. As root it runs the programs as nobody (setpriv); as anyone
# else it makes the unpacked copy read-only instead.
set -euo pipefail
cd "$(dirname "$0")/../.."

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
check() {
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

if [ $# -ge 1 ]; then
  deb="$1"
else
  deb="$(./package.sh | tail -n 1)"
fi
[ -f "$deb" ] || { echo "no package: $deb" >&2; exit 1; }
echo "package: $deb"

work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
# Others (nobody) must reach what is inside.
chmod 755 "$work"

# --- the files --------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ if ($7 == "->") print $6 " -> " $8; else print $6 }' | sed 's#^\./#/#' >"$work/contents"
for f in /usr/lib/numyra/Numyra /usr/lib/numyra/numyra-cli /usr/lib/numyra/Print \
  /usr/lib/numyra/Sys_Set.ini /usr/lib/numyra/Data/MDB.db /usr/lib/numyra/YiLouCanShu.ini \
  /usr/lib/numyra/Help.html /usr/lib/numyra/Image/numyra.png /usr/lib/numyra/Qiu/ \
  "/usr/bin/numyra -> ../lib/numyra/Numyra" "/usr/bin/numyra-cli -> ../lib/numyra/numyra-cli" \
  /usr/share/applications/numyra.desktop \
  /usr/share/icons/hicolor/48x48/apps/numyra.png /usr/share/icons/hicolor/128x128/apps/numyra.png \
  /usr/share/icons/hicolor/256x256/apps/numyra.png /usr/share/icons/hicolor/scalable/apps/numyra.svg \
  /usr/share/metainfo/org.numyra.Numyra.metainfo.xml /usr/share/man/man1/numyra-cli.1.gz \
  /usr/share/man/man1/numyra.1.gz /usr/share/man/zh_CN/man1/numyra-cli.1.gz \
  /usr/share/man/zh_CN/man1/numyra.1.gz /usr/share/doc/numyra/copyright /usr/share/doc/numyra/changelog.gz; do
  check "contains $f" grep -qxF "$f" "$work/contents"
done
check "the updater is there" grep -qxF /usr/lib/numyra/Update "$work/contents"
check "nothing outside /usr" bash -c "! grep -v '^/usr' '$work/contents' | grep -v '^/\$'"
check "everything owned by root" test "$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)" = root/root

# --- the control data -------------------------------------------------
dpkg-deb -I "$deb" >"$work/info"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: numyra" test "$(field Package)" = numyra
check "Architecture: $(dpkg --print-architecture)" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "Version in the file name" test "$(basename "$deb")" = "numyra_$(field Version)_$(field Architecture).deb"
depends="$(field Depends)"
for d in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libcurl4 libssl3 \
  "fonts-noto-cjk | fonts-wqy-microhei" qt6-translations-l10n; do
  check "depends on $d" grep -qF "$d" <<<"$depends"
done
check "a maintainer" test -n "$(field Maintainer)"
check "a description" test -n "$(field Description)"

# --- the validators ---------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
check "desktop-file-validate" desktop-file-validate "$work/root/usr/share/applications/numyra.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
  "$work/root/usr/share/metainfo/org.numyra.Numyra.metainfo.xml"
for page in man1/numyra-cli.1.gz man1/numyra.1.gz zh_CN/man1/numyra-cli.1.gz zh_CN/man1/numyra.1.gz; do
  check "the manual page $page reads" bash -c "man -l '$work/root/usr/share/man/$page' 2>&1 >/dev/null | (! grep .)"
done
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
check "lintian reports no error" bash -c "! grep -q '^E:' '$work/lintian'"

# --- running it as a user who cannot write the program folder ----------
program="$work/root/usr/lib/numyra"
# The shipped settings name the update key the programs have built in.
release_key="$(sed -n 's/^inline const QString kDefaultUpdatePublicKey = QStringLiteral("\(.*\)");$/\1/p' \
  src/common/settings_keys.h)"
check "the shipped settings hold the built-in update key" \
  bash -c "[ -n '$release_key' ] && grep -qF '=$release_key' '$program/Sys_Set.ini'"
find "$program" -type f | sort | xargs sha256sum >"$work/before"
home="$work/home"
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin "$@"; }
else
  chmod -R a-w "$work/root"
  as_user() { env -i PATH=/usr/bin:/bin "$@"; }
fi
run() {
  as_user HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    timeout 120 "$@"
}
if as_user test -w "$program"; then fail "the user can write the program folder"; fi

if run "$work/root/usr/bin/numyra-cli" attr >"$work/attr" 2>"$work/attr.err"; then
  check "numyra-cli attr prints 1000 numbers" test "$(wc -l <"$work/attr")" -eq 1000
else
  fail "numyra-cli attr: $(cat "$work/attr.err")"
fi
check "numyra-cli --version" test "$(run "$work/root/usr/bin/numyra-cli" --version)" = "numyra-cli $(field Version)"

if run "$work/root/usr/bin/numyra" --quit-after-start >"$work/start.out" 2>"$work/start.err"; then
  echo "ok: numyra --quit-after-start"
else
  fail "numyra --quit-after-start ended with $?: $(cat "$work/start.err")"
fi
data="$home/data/numyra"
check "the settings were copied to the user's folder" cmp -s "$program/Sys_Set.ini" "$data/Sys_Set.ini"
check "the database is in the user's folder" test -s "$data/Data/MDB.db"
check "the lock went with the run" test ! -e "$data/Numyra.lock"
find "$program" -type f | sort | xargs sha256sum >"$work/after"
check "nothing was written beside the program" cmp -s "$work/before" "$work/after"

# A second start keeps what the user has.
printf '[mine]\r\nkept=1\r\n' >>"$data/Sys_Set.ini"
if run "$work/root/usr/bin/numyra" --quit-after-start >/dev/null 2>"$work/start2.err"; then
  check "a second start keeps the user's settings" grep -q 'kept=1' "$data/Sys_Set.ini"
else
  fail "second start: $(cat "$work/start2.err")"
fi

# A user's folder that cannot be made is a clear refusal.
touch "$home/file"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$home/file"
if as_user HOME="$home" XDG_DATA_HOME="$home/file" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  timeout 120 "$work/root/usr/bin/numyra" --quit-after-start >/dev/null 2>"$work/blocked.err"; then
  fail "a start without a data folder succeeded"
else
  check "a start without a data folder says why" grep -q '无法建立这个文件夹' "$work/blocked.err"
fi

if [ "$failures" -gt 0 ]; then
  echo "package test: $failures failed" >&2
  exit 1
fi
echo "package test: passed"
