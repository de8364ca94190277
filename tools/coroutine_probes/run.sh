#!/usr/bin/env bash
# Builds every probe with each compiler given (default: g++ and clang++) under
# AddressSanitizer + UndefinedBehaviorSanitizer and runs each variant alone.
#   tools/coroutine_probes/run.sh [compiler...]
# Environment: PROBE_OPT (default -O0), PROBE_BUILD (default a fresh temp dir).
# Prints one line per variant: compiler, probe, variant, verdict.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${PROBE_BUILD:-$(mktemp -d)}"
mkdir -p "$build"
opt="${PROBE_OPT:--O0}"
compilers=("$@")
[ "${#compilers[@]}" -gt 0 ] || compilers=(g++ clang++)

moc=/usr/lib/qt6/libexec/moc
# shellcheck disable=SC2207
qt_flags=($(pkg-config --cflags Qt6Core))
qt_libs=($(pkg-config --libs Qt6Core))
flags=(-std=c++20 -g "$opt" -fPIC -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -I"$here" -I"$build" -I/usr/include/qcoro6
       -I/usr/include/qcoro6/qcoro "${qt_flags[@]}")
libs=("${qt_libs[@]}" -lQCoro6Core)

export ASAN_OPTIONS="detect_leaks=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=0:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

"$moc" "$here/awaiters.cpp" -o "$build/awaiters.moc"

for compiler in "${compilers[@]}"; do
  extra=()
  # clang 14 cannot emit a coroutine with -fsanitize=function ("Cannot
  # represent a difference across sections").
  case "$compiler" in clang*) extra=(-fno-sanitize=function) ;; esac
  for source in "$here"/*.cpp; do
    probe="$(basename "$source" .cpp)"
    # A probe whose variants are guarded by ONLY_<variant> is built once per
    # variant, so that one shape that does not compile hides no other.
    builds=(ALL)
    if grep -q 'defined(ONLY_' "$source"; then
      mapfile -t builds < <(grep -oP 'defined\(ONLY_\K\w+' "$source")
    fi
    for only in "${builds[@]}"; do
      binary="$build/$probe.$only.$compiler"
      if ! "$compiler" "${flags[@]}" "${extra[@]}" -D"ONLY_$only" "$source" -o "$binary" "${libs[@]}" 2>"$binary.log"; then
        error="$(grep -m1 -oE 'error: .{0,60}' "$binary.log" || true)"
        printf '%-8s %-12s %-45s %s\n' "$compiler" "$probe" "$only" "DOES NOT COMPILE: ${error:-see $binary.log}"
        continue
      fi
      for variant in $("$binary" --list); do
        log="$build/$probe.$variant.$compiler.out"
        if ! verdict="$(timeout 20 "$binary" "$variant" 2>"$log")" && [ -z "$verdict" ]; then
          reason="$(grep -m1 -oE 'AddressSanitizer: [a-z-]+|runtime error: [^(]{0,60}|Segmentation fault' "$log" || true)"
          verdict="CRASH: ${reason:-see $log}"
        fi
        printf '%-8s %-12s %-45s %s\n' "$compiler" "$probe" "$variant" "$verdict"
      done
    done
  done
done
