#!/usr/bin/env bash
# Sets everything up, builds and runs every test: a Release build, the Debian package made from
# it (installed, tried and removed again), then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any test failure or sanitizer report fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

# The code is kept in one format; a file that is not fails the run before anything is built.
mapfile -t sources < <(cd "$root" && git ls-files '*.cpp' '*.h')
if ! (cd "$root" && clang-format --dry-run -Werror "${sources[@]}"); then
    echo "These files are not clang-format clean (clang-format -i fixes them)."
    exit 1
fi

# Warnings are errors in both builds.
"$root/scripts/build.sh" "$root/build/release" Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
(cd "$root/build/release" && ctest --output-on-failure --timeout 300)

# The Debian package of that build, checked by lintian and the desktop's validators, then
# installed into this machine, tried from the installed paths and removed again.
"$root/scripts/package.sh" "$root/build/release"
"$root/tests/package_install_test.sh" "$root"/build/release/package/marvane-map-tool_*.deb

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$root/scripts/build.sh" "$root/build/sanitize" Debug -DMV_SANITIZE=ON -DMV_BENCHMARKS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# LeakSanitizer's tracer can crash at exit while it reads the thread-local data of GLib's
# event loop; the sanitizer run uses Qt's own event loop instead.
export QT_NO_GLIB=1
(cd "$root/build/sanitize" && ctest --output-on-failure --timeout 600)

# Fuzzing: each fuzz target for FUZZ_SECONDS seconds (default 60).
"$root/scripts/fuzz.sh"
