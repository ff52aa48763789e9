#!/usr/bin/env bash
# Makes the Windows installer on Debian 12: installs the cross tools with
# apt-get, builds a Windows Qt, SQLite and the sheet libraries (zlib, libzip,
# libxlsxwriter) once into a cache folder (reused while their inputs are
# unchanged), cross-builds both programs and packs them with NSIS. Its last line is the installer's path.
#   bash scripts/windows.sh          make the installer
#   bash scripts/windows.sh --test   make it, then install and try it under Wine
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${RAVARIVO_WINDOWS_CACHE:-$HOME/.cache/ravarivo-windows}"
BUILD="$ROOT/build-windows"
# The Qt build is the long part; the machine may be shared.
JOBS="${RAVARIVO_WINDOWS_JOBS:-6}"
TARGET=x86_64-w64-mingw32

log() { echo "windows.sh: $*" >&2; }

install_packages() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  wine64 nsis dpkg-dev tcl cmake ninja-build perl python3 python3-openpyxl pkgconf
                  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-sqlite
                  xvfb xauth openbox xdotool imagemagick fonts-arphic-uming fonts-arphic-ukai)
  local missing=() p sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
  fi
}

# apt-get with a private source list: the machine's own archive as deb-src,
# so the system's apt configuration stays as it is.
private_apt() {
  local dir="$CACHE/apt"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  if [ ! -s "$dir/sources.list.d/src.sources" ]; then
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] && sed -n '/^Types:/,$p' "$f" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done > "$dir/sources.list.d/src.sources"
    if [ -s /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$dir/sources.list.d/src.list" || true
    fi
  fi
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources.list.d" \
          -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" \
          -o Debug::NoLocking=1 "$@"
}

# Unpacks the Debian source package $1 at version $2 into $CACHE/src/$1-$2.
fetch_source() {
  local name="$1" version="$2" dest="$CACHE/src/$1-$2"
  [ -f "$dest/.unpacked" ] && { echo "$dest"; return; }
  rm -rf "$dest" "$CACHE/src/dl-$name"
  mkdir -p "$CACHE/src/dl-$name"
  [ -f "$CACHE/apt/.updated" ] || { private_apt update >&2 && touch "$CACHE/apt/.updated"; }
  (cd "$CACHE/src/dl-$name" && private_apt source --download-only "$name=$version" >&2)
  dpkg-source --no-check -x "$CACHE/src/dl-$name"/*.dsc "$dest" >&2
  rm -rf "$CACHE/src/dl-$name"
  touch "$dest/.unpacked"
  echo "$dest"
}

# A version installed on this machine, from the archive the machine uses, so
# the Windows build runs the same library versions as the Linux build.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

write_toolchain() {
  mkdir -p "$CACHE"
  cat > "$CACHE/toolchain.cmake.new" <<EOF
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $TARGET-gcc-posix)
set(CMAKE_CXX_COMPILER $TARGET-g++-posix)
set(CMAKE_RC_COMPILER $TARGET-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/$TARGET "$CACHE/sqlite")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
  if cmp -s "$CACHE/toolchain.cmake.new" "$CACHE/toolchain.cmake"; then
    rm "$CACHE/toolchain.cmake.new"
  else
    mv "$CACHE/toolchain.cmake.new" "$CACHE/toolchain.cmake"
  fi
}

# The compile-time options of Debian's own libsqlite3, plus the column
# metadata Qt's driver asks for: both builds answer SQL the same way.
SQLITE_FLAGS="-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3
 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_SECURE_DELETE
 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_MAX_SCHEMA_RETRY=25
 -DSQLITE_ENABLE_MATH_FUNCTIONS -DSQLITE_API=__declspec(dllexport)"

# inputs_match DIR TEXT: DIR was built from exactly TEXT.
inputs_match() { [ -f "$1/.inputs" ] && [ "$(cat "$1/.inputs")" = "$2" ]; }

# One sqlite3.dll that Qt's driver and the programs share: the programs step
# statements on the driver's own connection.
build_sqlite() {
  local version inputs src prefix="$CACHE/sqlite"
  version="$(source_version libsqlite3-0)"
  inputs="sqlite3 $version | $($TARGET-gcc-posix --version | head -1) | $SQLITE_FLAGS"
  inputs_match "$prefix" "$inputs" && return
  log "building SQLite $version for Windows"
  src="$(fetch_source sqlite3 "$version")"
  (cd "$src" && { [ -f sqlite3.c ] || { ./configure >/dev/null && make sqlite3.c >/dev/null; }; })
  rm -rf "$prefix"
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin"
  # shellcheck disable=SC2086
  $TARGET-gcc-posix $SQLITE_FLAGS -shared "$src/sqlite3.c" -o "$prefix/bin/sqlite3.dll" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
  echo "$inputs" > "$prefix/.inputs"
}

# A CMake project of a Debian source, built and installed for Windows:
#   cmake_install_for_windows SRC PREFIX ARGS...
cmake_install_for_windows() {
  local src="$1" prefix="$2"; shift 2
  rm -rf "$CACHE/lib-build"
  cmake -S "$src" -B "$CACHE/lib-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$CACHE/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.dll.a" \
    "$@" >&2
  nice cmake --build "$CACHE/lib-build" --parallel "$JOBS" >&2
  cmake --install "$CACHE/lib-build" >&2
  rm -rf "$CACHE/lib-build"
}

# The sheets' libraries as DLLs in one prefix: zlib, libzip for reading a
# client's .xlsx, libxlsxwriter for writing one, at the versions this
# machine's Linux build links.
SHEET_LIBRARIES="zlib:zlib1g-dev libzip:libzip-dev libxlsxwriter:libxlsxwriter-dev"
LIBZIP_OPTIONS=(-DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF
                -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON
                -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF)
ZLIB_SOURCES="adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil"

build_sheet_libraries() {
  local prefix="$CACHE/sheets" inputs entry src c
  inputs="$($TARGET-gcc-posix --version | head -1) | $(md5sum < "$CACHE/toolchain.cmake") | ${LIBZIP_OPTIONS[*]}"
  for entry in $SHEET_LIBRARIES; do inputs+=" | ${entry%%:*} $(source_version "${entry#*:}")"; done
  inputs_match "$prefix" "$inputs" && return
  log "building zlib, libzip and libxlsxwriter for Windows"
  rm -rf "$prefix"
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin"
  # Debian's zlib source leaves out the Windows build files: the library's
  # own sources, compiled as zlib1.dll.
  src="$(fetch_source zlib "$(source_version zlib1g-dev)")"
  local objects=()
  for c in $ZLIB_SOURCES; do objects+=("$src/$c.c"); done
  $TARGET-gcc-posix -O2 -shared "${objects[@]}" -o "$prefix/bin/zlib1.dll" -Wl,--out-implib,"$prefix/lib/libz.dll.a"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  cmake_install_for_windows "$(fetch_source libzip "$(source_version libzip-dev)")" "$prefix" "${LIBZIP_OPTIONS[@]}"
  cmake_install_for_windows "$(fetch_source libxlsxwriter "$(source_version libxlsxwriter-dev)")" "$prefix"
  echo "$inputs" > "$prefix/.inputs"
}

QT_CONFIGURE=(-xplatform win32-g++ -qt-host-path /usr -release -nomake examples -nomake tests
              -no-opengl -no-dbus -no-icu -sql-sqlite -system-sqlite -no-sql-psql -no-sql-odbc
              -no-sql-mysql -no-sql-ibase -no-sql-oci -no-sql-db2)

build_qt() {
  local version inputs src prefix="$CACHE/qt"
  version="$(source_version libqt6core6)"
  inputs="qt6-base $version | $($TARGET-g++-posix --version | head -1) | ${QT_CONFIGURE[*]} | $(cat "$CACHE/toolchain.cmake" "$CACHE/sqlite/.inputs" | md5sum)"
  inputs_match "$prefix" "$inputs" && return
  log "building Qt $version for Windows with $JOBS jobs (the long part, once)"
  src="$(fetch_source qt6-base "$version")"
  rm -rf "$prefix" "$CACHE/qt-build"
  mkdir -p "$CACHE/qt-build"
  (cd "$CACHE/qt-build" &&
   "$src/configure" -prefix "$prefix" "${QT_CONFIGURE[@]}" -- \
     -DCMAKE_TOOLCHAIN_FILE="$CACHE/toolchain.cmake" \
     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
     -DSQLite3_INCLUDE_DIR="$CACHE/sqlite/include" -DSQLite3_LIBRARY="$CACHE/sqlite/lib/libsqlite3.dll.a" \
     -DFEATURE_tabletevent=OFF >&2 &&
   nice cmake --build . --parallel "$JOBS" >&2 &&
   cmake --install . >&2)
  rm -rf "$CACHE/qt-build"
  echo "$inputs" > "$prefix/.inputs"
}

# Both programs with the Windows Qt, then the installer.
build_program() {
  log "building the programs for Windows"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # The sheet libraries' pkg-config files, never the host's.
  export PKG_CONFIG_LIBDIR="$CACHE/sheets/lib/pkgconfig"
  "$CACHE/qt/bin/qt-cmake" -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVARIVO_TESTS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$CACHE/sheets" \
    -DSQLite3_INCLUDE_DIR="$CACHE/sqlite/include" -DSQLite3_LIBRARY="$CACHE/sqlite/lib/libsqlite3.dll.a" \
    "${launcher[@]}" >&2
  cmake --build "$BUILD" --parallel 4 >&2
  rm -f "$BUILD"/ravarivo-*-win64.exe
  (cd "$BUILD" && cpack -G NSIS >&2)
}

main() {
  install_packages
  write_toolchain
  build_sqlite
  build_qt
  build_sheet_libraries
  [ "${1:-}" = "--qt-only" ] && { echo "$CACHE/qt"; return; }
  build_program
  local installer
  installer="$(ls "$BUILD"/ravarivo-*-win64.exe)"
  if [ "${1:-}" = "--test" ]; then
    bash "$ROOT/scripts/windows-test.sh" "$installer"
  fi
  echo "$installer"
}

main "$@"
