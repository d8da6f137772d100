#!/usr/bin/env bash
# Installs what is missing, builds the setup program and starts it on this display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display: the setup wizard is a graphical program. Run this on a desktop session, or under a" >&2
  echo "virtual display:  xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
cmake --preset default >/dev/null
cmake --build --preset default --target kelvory-setup -j "$(nproc)"
exec build/bin/kelvory-setup "$@"
