#!/usr/bin/env bash
# Builds and runs every test: a normal build in build/, then an ASan+UBSan build in build-asan/.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-deps.sh
jobs=$(nproc)
status=0
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300; then
    status=1
  fi
}
echo "== normal build =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON
exit $status
