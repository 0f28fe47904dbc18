# Sourced by the browser build's scripts: makes Debian's emscripten usable by Qt's CMake.
# Qt looks for an emsdk folder ($EMSDK/.emscripten, $EMSDK/upstream/emscripten/emcc); a small
# one of our own, beside the cached Qt, points it at Debian's emcc and em++. Debian's emscripten
# finds its JavaScript modules (acorn) only in Debian's own Node folder, whatever Node runs it.
knight_emsdk=${XDG_CACHE_HOME:-$HOME/.cache}/knight5/emsdk
knight_emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if [[ ! -x $knight_emsdk/upstream/emscripten/em++ ]]; then
    mkdir -p "$knight_emsdk/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$knight_emsdk/.emscripten"
    ln -sf /usr/bin/emcc "$knight_emsdk/upstream/emscripten/emcc"
    ln -sf /usr/bin/em++ "$knight_emsdk/upstream/emscripten/em++"
fi
export EMSDK=$knight_emsdk
export NODE_PATH=/usr/share/nodejs
