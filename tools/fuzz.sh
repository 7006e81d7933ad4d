#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for a bounded time.
# Usage: tools/fuzz.sh SECONDS
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-30}"
shopt -s nullglob
targets=("$ROOT"/fuzz/fuzz_*.sh)
[ ${#targets[@]} -eq 0 ] && { echo "fuzz: no targets"; exit 0; }
for t in "${targets[@]}"; do "$t" "$secs"; done
