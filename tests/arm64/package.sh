#!/usr/bin/env bash
# The arm64 package holds what the x86-64 one holds (the same package test,
# run on the arm64 build), says it is for arm64, and its programs are arm64
# programs.
# Usage: package.sh BUILD-ARM64 PACKAGE-TEST
set -euo pipefail
build=$1
bash "$2" "$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(ls "$build"/pyroskip_*_arm64.deb)
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $arch == arm64 ]] || { echo "FAIL: the package is for '$arch'" >&2; exit 1; }
dpkg-deb -x "$deb" "$work"
for program in pyroskip pyroskip-sim; do
    machine=$(readelf -h "$work/usr/bin/$program" | sed -n 's/^ *Machine: *//p')
    [[ $machine == AArch64 ]] || { echo "FAIL: $program is built for '$machine'" >&2; exit 1; }
done
echo "$(basename "$deb"): the package's files, for arm64, with AArch64 programs"
