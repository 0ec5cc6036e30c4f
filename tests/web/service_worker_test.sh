#!/usr/bin/env bash
# The offline worker's build name is the hash of the whole site, so that any
# changed file makes a new cache and an unchanged site keeps its old one; its
# list names every file of the site with the hash of its bytes.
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
    hash=$(sha256sum "$work/site/$file" | cut -d' ' -f1)
    grep -q "\['$file', '$hash'\]" "$work/site/sw.js" ||
        fail "the worker does not keep $file with its hash $hash"
done
root_hash=$(sha256sum "$work/site/index.html" | cut -d' ' -f1)
grep -q "\['./', '$root_hash'\]" "$work/site/sw.js" || fail "the site's root is not index.html's bytes"
printf ' ' >>"$work/site/host.js"
second=$(build_name)
[[ $second != "$first" ]] || fail "a changed host.js kept the build name $first"
echo "build $first, then $second after host.js changed; every file listed with its hash"
