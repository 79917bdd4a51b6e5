#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and starts Rudevi in a working
# folder (RUDEVI_WORKDIR, by default ~/rudevi) that holds the symbol library, the
# default technology file and the example schematics. Files already there are
# never overwritten.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$RUDEVI_ROOT"

rudevi_install_packages
rudevi_build build

workdir="${RUDEVI_WORKDIR:-$HOME/rudevi}"
mkdir -p "$workdir"
cp -rn "$RUDEVI_ROOT"/data/. "$workdir"/
cd "$workdir"
exec "$RUDEVI_ROOT/build/src/app/rudevi" "$@"
