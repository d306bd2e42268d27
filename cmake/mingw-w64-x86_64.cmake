# Cross-compiling for 64-bit Windows with MinGW-w64. The -posix compilers carry
# the posix thread model, which std::mutex (and so GoogleTest) needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The runtime of the win32 thread model (g++-mingw-w64-x86-64-win32): the
# shipped programs that start no thread link it instead (tarn_lean_runtime in
# program_resources.cmake), which leaves the POSIX thread library out.
execute_process(COMMAND x86_64-w64-mingw32-g++-win32 -print-file-name=libstdc++.a
                OUTPUT_VARIABLE TARN_WIN32_THREADS_LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
# ctest runs the Windows executables through Wine, in the build tree's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
