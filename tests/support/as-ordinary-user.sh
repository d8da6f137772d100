#!/usr/bin/env bash
# Runs a test program as an ordinary user (nobody) when the tests run as root. With root's rights the file
# functions walk every path by descriptor; without them they take whole paths, and this is what tests that
# way too. Exits 77 (skipped) where that cannot be done, saying why.
set -euo pipefail
program=$1
shift
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: the tests already run as an ordinary user"
  exit 77
fi
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_user[@]}" test -x "$program"; then
  echo "skipped: an ordinary user cannot reach $program (a build folder under root's home?)"
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
HOME=$home XDG_RUNTIME_DIR=$home "${as_user[@]}" "$program" "$@"
