# tarn_program_resources(TARGET DESCRIPTION text [ICON file] LEVEL asInvoker|requireAdministrator
#                        [PRODUCT name] [VERSION v] [COMPANY name] [FILE_NAME name])
# Gives a Windows program its handler of uncaught exceptions, its icon (when one is named), an application
# manifest (execution level, supported Windows versions, UTF-8 as the code
# page of narrow strings, per-monitor DPI awareness) and a version resource.
# A product's programs name their product, version and publisher; the
# others (the archiver, the test programs) are this project's own.
set(TARN_PROJECT_PRODUCT Tarnlink)
set(TARN_PROJECT_VERSION 2.51)
set(TARN_PROJECT_COMPANY Halyard)

function(tarn_program_resources target)
  # Every program's own handler of uncaught exceptions (see the file).
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/base/terminate_handler.cpp)
  cmake_parse_arguments(ARG "" "DESCRIPTION;ICON;LEVEL;PRODUCT;VERSION;COMPANY;FILE_NAME" "" ${ARGN})
  foreach(k PRODUCT VERSION COMPANY)
    if(NOT ARG_${k})
      set(ARG_${k} ${TARN_PROJECT_${k}})
    endif()
  endforeach()
  if(NOT ARG_FILE_NAME)
    set(ARG_FILE_NAME ${target})
  endif()
  # Texts as they go between the resource script's double quotation marks,
  # where a backslash starts an escape.
  foreach(k DESCRIPTION PRODUCT COMPANY)
    string(REPLACE "\\" "\\\\" ARG_${k}_RC "${ARG_${k}}")
  endforeach()
  set(TARN_RES_NAME ${ARG_FILE_NAME})
  set(TARN_RES_DESCRIPTION "${ARG_DESCRIPTION_RC}")
  set(TARN_RES_LEVEL ${ARG_LEVEL})
  set(TARN_RES_ICON ${ARG_ICON})
  set(TARN_RES_PRODUCT "${ARG_PRODUCT_RC}")
  set(TARN_RES_COMPANY "${ARG_COMPANY_RC}")
  # The manifest is XML: "&" and "<" of a product's texts as entities.
  string(REPLACE "&" "&amp;" TARN_RES_DESCRIPTION_XML "${ARG_DESCRIPTION}")
  string(REPLACE "<" "&lt;" TARN_RES_DESCRIPTION_XML "${TARN_RES_DESCRIPTION_XML}")
  string(REPLACE ">" "&gt;" TARN_RES_DESCRIPTION_XML "${TARN_RES_DESCRIPTION_XML}")
  # An assembly's name has no blanks.
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "" TARN_RES_IDENTITY "${ARG_COMPANY}.${ARG_PRODUCT}.${ARG_FILE_NAME}")
  set(TARN_RES_VERSION ${ARG_VERSION})
  string(REPLACE "." ";" parts ${ARG_VERSION})
  list(APPEND parts 0 0)
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts "." TARN_RES_VERSION4)
  list(JOIN parts ", " TARN_RES_VERSION_COMMAS)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(TARN_RES_MANIFEST ${dir}/${target}.exe.manifest)
  # The manifest as the program carries it: without the template's comments
  # and the blanks between its elements, which the system's XML reader skips
  # (some 900 bytes a program).
  file(READ ${PROJECT_SOURCE_DIR}/cmake/program.manifest.in manifest)
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifest "${manifest}")
  string(REGEX REPLACE ">[ \t\r\n]+<" "><" manifest "${manifest}")
  string(STRIP "${manifest}" manifest)
  file(CONFIGURE OUTPUT ${TARN_RES_MANIFEST} CONTENT "${manifest}\n" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/program.manifest.in)
  if(ARG_ICON)
    set(TARN_RES_ICON_LINE "1 ICON \"${ARG_ICON}\"")
  else()
    set(TARN_RES_ICON_LINE "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${dir}/program.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/program.rc)
  set_property(SOURCE ${dir}/program.rc APPEND PROPERTY OBJECT_DEPENDS ${ARG_ICON} ${TARN_RES_MANIFEST})
endfunction()

# tarn_lean_runtime(TARGET [SILENT_MODE])
# The runtime of a shipped program that starts no thread, without what it
# would otherwise carry unused:
# - the runtime of the win32 thread model (libstdc++, libgcc) rather than the
#   POSIX one, which needs the POSIX thread library even for a single thread
#   (some 24 KB). Its objects are compiled as every other's: the two runtimes
#   differ only in what they lock with. A program that starts a thread anyway
#   fails to link (std::thread is not in this runtime), so the choice cannot
#   go wrong quietly;
# - the standard library's throw helpers of our own (base/library_throws.cpp),
#   which leave out its second, reference-counted string (some 25 KB);
# - the whole program optimised at link time (every object is compiled with
#   its intermediate code beside its machine code);
# - with SILENT_MODE, for a program that can run without any window: the
#   common controls (comctl32.dll) loaded at the first call of one of their
#   functions rather than at start. Loading them makes Wine start its desktop
#   process and wait for it (some 0.3 s), which a silent run need not do.
function(tarn_lean_runtime target)
  cmake_parse_arguments(ARG "SILENT_MODE" "" "" ${ARGN})
  if(NOT IS_ABSOLUTE "${TARN_WIN32_THREADS_LIBSTDCXX}" OR NOT EXISTS "${TARN_WIN32_THREADS_LIBSTDCXX}")
    message(FATAL_ERROR "the win32 thread model's runtime is missing: install g++-mingw-w64-x86-64-win32 (./setup.sh --deps)")
  endif()
  get_filename_component(dir ${TARN_WIN32_THREADS_LIBSTDCXX} DIRECTORY)
  # Its directory comes before the compiler's own, so that -lstdc++ and -lgcc
  # find its libraries; -no-pthread drops the -lpthread the driver adds.
  target_link_options(${target} PRIVATE -no-pthread -L${dir})
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/base/library_throws.cpp)
  # In one partition: gcc 12 fails on the constructors' aliases when it
  # splits the program.
  target_link_options(${target} PRIVATE -flto -flto-partition=none)
  if(NOT ARG_SILENT_MODE)
    return()
  endif()
  # tests/windows checks that each of these imports no comctl32 at start.
  set_property(GLOBAL APPEND PROPERTY TARN_SILENT_PROGRAMS $<TARGET_FILE:${target}>)
  _tarn_delayed_comctl32(lib)
  add_dependencies(${target} comctl32_delayed)
  # Whole, so that its entries take the place of the import library's.
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${lib} -Wl,--no-whole-archive")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${lib})
endfunction()

# The delay-load import library of comctl32.dll for the functions of it that
# the programs call (a function called beside these is imported as usual and
# loads the library at start again), made once per build tree; its path in out.
function(_tarn_delayed_comctl32 out)
  set(dir ${CMAKE_BINARY_DIR}/comctl32_delayed)
  set(lib ${dir}/libcomctl32_delayed.a)
  set(${out} ${lib} PARENT_SCOPE)
  if(TARGET comctl32_delayed)
    return()
  endif()
  set(functions DefSubclassProc InitCommonControlsEx RemoveWindowSubclass SetWindowSubclass)
  list(JOIN functions "\n" exports)
  file(CONFIGURE OUTPUT ${dir}/comctl32.def CONTENT "LIBRARY comctl32.dll\nEXPORTS\n${exports}\n")
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${dir}/comctl32.def --dllname comctl32.dll --output-delaylib ${lib}
    DEPENDS ${dir}/comctl32.def
    COMMENT "Making the delay-load import library of comctl32.dll")
  add_custom_target(comctl32_delayed DEPENDS ${lib})
endfunction()
