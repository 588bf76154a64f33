# mingw-w64 with POSIX threads (Debian's g++-mingw-w64-*-posix), so std::thread and
# std::mutex work.
set(CMAKE_C_COMPILER ${MEV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MEV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MEV_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MEV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static runtime so that Wine needs no mingw DLLs beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Wine runs both: wine64 the x86_64 programs, wine32 (Debian's i386 architecture) the i686 ones,
# with one more try for a program that Wine itself failed to start.
get_filename_component(mev_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${mev_wine_run})
# Tools that run at build time (mevform) come from a native build.
set(MEV_HOST_TOOLS_DIR "" CACHE PATH "Folder with native build tools (mevform)")
