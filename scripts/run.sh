#!/usr/bin/env bash
# Installs what is missing, builds, and starts the setup program on this display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if [[ ! -x build/bin/kelvory-setup ]]; then
  echo "The setup wizard is not built yet: build/bin/kelvory-setup does not exist in this version." >&2
  exit 1
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display: run this on a desktop session, or under a virtual one: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
exec build/bin/kelvory-setup "$@"
