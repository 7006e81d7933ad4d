#!/usr/bin/env bash
# Builds the serialization reader's fuzz target (libFuzzer, ASan, UBSan) and runs it on a
# copy of the seed corpus for SECONDS. Prints the executions; exits non-zero only when
# the target crashes (the crashing input is kept under build/fuzz/).
# Usage: fuzz/fuzz_nrbf.sh SECONDS
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-30}"
out="$ROOT/build/fuzz"
mkdir -p "$out"
bin="$out/nrbf_reader"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$ROOT" "$ROOT/fuzz/nrbf_reader.cpp" \
  "$ROOT/engine/serial/nrbf_model.cpp" "$ROOT/engine/serial/nrbf_reader.cpp" "$ROOT/engine/serial/nrbf_writer.cpp" \
  -o "$bin"
corpus="$out/corpus_nrbf"
rm -rf "$corpus"
cp -r "$ROOT/fuzz/corpus/nrbf" "$corpus"
log="$out/nrbf_reader.log"
set +e
"$bin" -max_total_time="$secs" -max_len=4096 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/nrbf_" "$corpus" >"$log" 2>&1
rc=$?
set -e
execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || true)"
echo "fuzz nrbf_reader: ${execs:-unknown} executions in ${secs} s"
if [ "$rc" -ne 0 ]; then
  tail -n 40 "$log"
  echo "fuzz nrbf_reader: the target failed (exit $rc); see $log and $out/nrbf_*" >&2
  exit 1
fi
