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
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${TARN_RES_MANIFEST} @ONLY)
  if(ARG_ICON)
    set(TARN_RES_ICON_LINE "1 ICON \"${ARG_ICON}\"")
  else()
    set(TARN_RES_ICON_LINE "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${dir}/program.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/program.rc)
  set_property(SOURCE ${dir}/program.rc APPEND PROPERTY OBJECT_DEPENDS ${ARG_ICON} ${TARN_RES_MANIFEST})
endfunction()
