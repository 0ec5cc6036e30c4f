# Writes the site's sw.js from its template: the list of every file of the
# site with the SHA-256 of each, which the worker checks what it fetches
# against, and a build name that is the hash of all of them, so that any
# change to the site makes a new offline cache. The site's root is its
# index.html.
# Usage: cmake -DSITE=... -DTEMPLATE=... -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM site_files sw.js)
list(SORT site_files)
file(SHA256 ${SITE}/index.html root_hash)
set(listed "['./', '${root_hash}']")
set(contents)
foreach(file IN LISTS site_files)
  if(file MATCHES "['\\\\]")
    message(FATAL_ERROR "${SITE}/${file}: a name the worker's list cannot hold")
  endif()
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND listed ",\n    ['${file}', '${hash}']")
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} text)
string(REPLACE "@BUILD@" "${build}" text "${text}")
string(REPLACE "@FILES@" "${listed}" text "${text}")
file(WRITE ${SITE}/sw.js.partial "${text}")
file(RENAME ${SITE}/sw.js.partial ${SITE}/sw.js)
