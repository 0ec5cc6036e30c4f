#!/usr/bin/env bash
# The offline worker's build name is the hash of the whole site, so that any
# changed file makes a new cache and an unchanged site keeps its old one; its
# list names every file of the site.
# Usage: service_worker_test.sh SITE SERVICE-WORKER-SCRIPT TEMPLATE
set -euo pipefail
site=$1
script=$2
template=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cp -r "$site" "$work/site"
build_name() {
    cmake -DSITE="$work/site" -DTEMPLATE="$template" -P "$script"
    sed -n "s/^const Build = '\\([0-9a-f]*\\)';$/\\1/p" "$work/site/sw.js"
}
first=$(build_name)
[[ ${#first} -eq 16 ]] || fail "the build name is '$first'"
[[ $(build_name) == "$first" ]] || fail "the same site got another build name"
for file in $(cd "$work/site" && find . -type f ! -name sw.js | sed 's|^\./||'); do
    grep -q "'$file'" "$work/site/sw.js" || fail "the worker does not keep $file"
done
printf ' ' >>"$work/site/host.js"
second=$(build_name)
[[ $second != "$first" ]] || fail "a changed host.js kept the build name $first"
echo "build $first, then $second after host.js changed; every file listed"
