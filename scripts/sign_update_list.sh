#!/usr/bin/env bash
# Signs update lists for a release: for each LIST writes LIST.sig beside
# it, the Ed25519 signature of the list's exact bytes in base64 on one
# line, which the updater checks against the public key the program ships
# (Sys_Set.ini, section 软件版本号, key 升级公钥; built-in default in
# src/common/settings_keys.h). Publish the list and its .sig together and
# sign the list last: any change to it afterwards makes every installed
# updater refuse it.
#
#   scripts/sign_update_list.sh [--key PRIVATE.pem] LIST...
#   scripts/sign_update_list.sh --public-key [--key PRIVATE.pem]
#
# The private key comes from --key or else $NUMYRA_RELEASE_KEY. It is the
# release maintainer's and never enters the repository. --public-key prints
# the value of 升级公钥 that belongs to the key (base64 of its 32 bytes).
# A new key pair: openssl genpkey -algorithm ed25519 -out KEY.pem
set -euo pipefail

key="${NUMYRA_RELEASE_KEY:-}"
print_public=0
lists=()
while [ $# -gt 0 ]; do
  case "$1" in
    --key)
      [ $# -ge 2 ] || { echo "--key needs a file" >&2; exit 2; }
      key="$2"
      shift 2
      ;;
    --public-key) print_public=1; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; lists+=("$@"); break ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) lists+=("$1"); shift ;;
  esac
done
[ -n "$key" ] || { echo "no private key: give --key FILE or set NUMYRA_RELEASE_KEY" >&2; exit 2; }
[ -r "$key" ] || { echo "cannot read the private key $key" >&2; exit 2; }

# The DER form of an Ed25519 public key ends with its 32 raw bytes.
public_key() {
  openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | base64 -w0
}
if ! openssl pkey -in "$key" -noout 2>/dev/null ||
  [ "$(openssl pkey -in "$key" -noout -text 2>/dev/null | head -n 1)" != "ED25519 Private-Key:" ]; then
  echo "$key is not an Ed25519 private key" >&2
  exit 2
fi
public="$(public_key)"

if [ "$print_public" -eq 1 ]; then
  echo "$public"
  exit 0
fi
[ ${#lists[@]} -gt 0 ] || { echo "no list to sign" >&2; exit 2; }

shipped="$(sed -n 's/^inline const QString kDefaultUpdatePublicKey = QStringLiteral("\(.*\)");$/\1/p' \
  "$(dirname "$0")/../src/common/settings_keys.h" 2>/dev/null || true)"
if [ -n "$shipped" ] && [ "$shipped" != "$public" ]; then
  echo "warning: this is not the key the program ships ($shipped);" \
    "only programs whose 升级公钥 is $public will accept these lists" >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
openssl pkey -in "$key" -pubout -out "$work/public.pem"
for list in "${lists[@]}"; do
  [ -f "$list" ] || { echo "no such list: $list" >&2; exit 1; }
  openssl pkeyutl -sign -rawin -inkey "$key" -in "$list" -out "$work/signature"
  # Checked before it is published: a signature the key cannot verify
  # would only make every updater refuse the release.
  openssl pkeyutl -verify -rawin -pubin -inkey "$work/public.pem" -in "$list" \
    -sigfile "$work/signature" >/dev/null
  { base64 -w0 "$work/signature"; echo; } >"$work/signature.b64"
  # Beside the list, renamed into place whole.
  tmp="$(mktemp "$list.sig.XXXXXX")"
  cp "$work/signature.b64" "$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$list.sig"
  echo "signed $list -> $list.sig"
done
