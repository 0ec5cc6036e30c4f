# What the tests of the Windows release share: wine with the prefix the
# windows_setup test made, quiet, and without the offers to install .NET and
# a browser engine. Sourced; WINE_PREFIX_DIR is set by CTest.
export WINEPREFIX=${WINE_PREFIX_DIR:?set by tests/windows.cmake}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
# The last test's wine server may still be ending: a program started just
# then loses its connection ("recvmsg: Connection reset by peer").
/usr/lib/wine/wineserver -w 2>/dev/null || true
