#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (ASan + UBSan) and runs them, several at
# once when there are cores for it, then prints the executions of each.
#
#   tools/fuzz.sh SECONDS [TARGET...]          every target (or those named) for SECONDS each
#   tools/fuzz.sh --total SECONDS [TARGET...]  the whole run takes about SECONDS: the time
#                                               is shared out over the waves of targets
#
# A target is fuzz/<name>.cpp; its header names what it is built from and its longest input:
#   // fuzz-sources: path/a.cpp path/b.cpp
#   // fuzz-max-len: 8192
#   // fuzz-dict: json.dict          (optional: a libFuzzer dictionary in fuzz/)
#   // fuzz-libs: -lavformat         (optional: libraries to link)
# and its seeds are fuzz/corpus/<name>/. Each run starts from a fresh copy of the seeds in
# build/fuzz/corpus/<name>/ (fuzz/corpus is never written). On a crash, a hang or a huge
# allocation the input is kept as build/fuzz/artifacts/<name>/<kind>-<hash> and the run
# fails; copy it into fuzz/corpus/<name>/ with the fix so it is tried on every run after.
# MW_FUZZ_JOBS caps how many targets run at once (default: the number of cores).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build/fuzz"

total=""
if [ "${1:-}" = "--total" ]; then total="${2:?--total needs SECONDS}"; shift 2; fi
if [ -z "$total" ]; then secs="${1:-30}"; shift || true; fi

names=()
if [ $# -gt 0 ]; then
  names=("$@")
else
  for f in "$ROOT"/fuzz/*.cpp; do n="$(basename "$f" .cpp)"; names+=("$n"); done
fi
[ ${#names[@]} -eq 0 ] && { echo "fuzz: no targets"; exit 0; }
for n in "${names[@]}"; do
  [ -f "$ROOT/fuzz/$n.cpp" ] || { echo "fuzz: no target fuzz/$n.cpp" >&2; exit 2; }
done

cores="$(nproc 2>/dev/null || echo 1)"
jobs="${MW_FUZZ_JOBS:-$cores}"
[ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt ${#names[@]} ] && jobs=${#names[@]}
if [ -n "$total" ]; then
  waves=$(( (${#names[@]} + jobs - 1) / jobs ))
  secs=$(( total / waves ))
  [ "$secs" -lt 1 ] && secs=1
fi

header() {  # $1 = target, $2 = field: the rest of the line "// fuzz-<field>: ..."
  sed -n "s|^// fuzz-$2: *||p" "$ROOT/fuzz/$1.cpp" | head -n 1
}

mkdir -p "$OUT/bin"
build() {  # $1 = target; rebuilt when its sources or any header of the tree are newer
  local n="$1" bin="$OUT/bin/$n" srcs=() s
  for s in $(header "$n" sources); do srcs+=("$ROOT/$s"); done
  if [ -x "$bin" ] && [ -z "$( (find "$ROOT/fuzz/$n.cpp" "${srcs[@]}" -newer "$bin"
       find "$ROOT/app" "$ROOT/content" "$ROOT/engine" "$ROOT/game" "$ROOT/platform" \
         -name '*.h' -newer "$bin") 2>/dev/null | head -n 1)" ]; then
    return 0
  fi
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT" -I/usr/include/stb -DGLM_FORCE_RADIANS -DGLM_ENABLE_EXPERIMENTAL \
    -DMW_SOURCE_DIR="\"$ROOT\"" "$ROOT/fuzz/$n.cpp" "${srcs[@]}" $(header "$n" libs) -o "$bin.tmp" &&
    mv "$bin.tmp" "$bin"
}

pids=()
for n in "${names[@]}"; do
  ( rc=0; build "$n" >"$OUT/$n.build.log" 2>&1 || rc=$?; echo "$rc" >"$OUT/$n.build.rc" ) &
  pids+=($!)
  # no more compilers than cores
  if [ ${#pids[@]} -ge "$cores" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
wait
for n in "${names[@]}"; do
  if [ "$(cat "$OUT/$n.build.rc")" -ne 0 ]; then
    cat "$OUT/$n.build.log" >&2
    echo "fuzz: target $n does not build" >&2
    exit 1
  fi
done

run() {  # $1 = target
  local n="$1" corpus="$OUT/corpus/$n" art="$OUT/artifacts/$n" dict=()
  rm -rf "$corpus"
  mkdir -p "$corpus" "$art"
  [ -d "$ROOT/fuzz/corpus/$n" ] && cp -r "$ROOT/fuzz/corpus/$n/." "$corpus/"
  local d; d="$(header "$n" dict)"
  [ -n "$d" ] && dict=(-dict="$ROOT/fuzz/$d")
  local rc=0
  "$OUT/bin/$n" -max_total_time="$secs" -max_len="$(header "$n" max-len)" -timeout=10 \
    -rss_limit_mb=1536 -malloc_limit_mb=512 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$art/" "$corpus" >"$OUT/$n.log" 2>&1 || rc=$?
  echo "$rc" >"$OUT/$n.rc"
}

echo "fuzz: ${#names[@]} targets, $secs s each, $jobs at a time"
pids=()
for n in "${names[@]}"; do
  run "$n" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
done
wait

failed=0 all=0
printf 'fuzz: %-14s %12s %8s %10s %7s\n' target executions seconds exec/s corpus
for n in "${names[@]}"; do
  log="$OUT/$n.log"
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || true)"
  took="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' | tail -n 1 || true)"
  units="$(ls "$OUT/corpus/$n" | wc -l)"
  execs="${execs:-0}"
  took="${took:-$secs}"
  rate=$(( execs / (took > 0 ? took : 1) ))
  printf 'fuzz: %-14s %12s %8s %10s %7s\n' "$n" "$execs" "$took" "$rate" "$units"
  all=$(( all + execs ))
  if [ "$(cat "$OUT/$n.rc")" -ne 0 ]; then
    failed=$(( failed + 1 ))
    tail -n 40 "$log" >&2
    echo "fuzz: $n failed (exit $(cat "$OUT/$n.rc")); the input is in $OUT/artifacts/$n/, the log in $log" >&2
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: $all executions in all; $failed of ${#names[@]} targets failed"
  exit 1
fi
echo "fuzz: $all executions in all, no crash"
