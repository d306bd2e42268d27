# Builds a product's setup program from its description (the INI file that
# cmake/product_description.cmake reads): the facts header every program of
# the product is compiled with, the product's uninstaller, the archive of
# its files (packed with the archiver built for this machine) with its
# digest, and the setup program that carries it.
#
#   tarn_add_product(INI file [PRIMARY] [CUSTOM_FIXTURE])
#
# Every product has ID_facts (ID: its name in lower case), the facts header's
# directory. The primary product's other targets keep the names the tests
# use: untarn (its uninstaller, named as the description says), product_archive,
# setup_core and SetupProg (in build/setup); CUSTOM_FIXTURE adds
# setup_core_custom and SetupProgCustom, the same with the credentials page
# (a test fixture). Another product's are ID_uninstaller, ID_archive,
# ID_setup_core and ID_setup, the program SetupProg.exe in build/products/ID.
# A product whose files name programs of this tree ("built:NAME") has a
# programs.cmake beside its description that makes them, linking
# ${TARN_PRODUCT_FACTS}. The setup program, the uninstaller and those programs
# start no thread and link the lean runtime (tarn_lean_runtime). The archiver's
# host build (host_archiver, host_tcompress) must exist first.
include(${PROJECT_SOURCE_DIR}/cmake/product_description.cmake)

# A value as it goes between double quotation marks in C++ or a resource.
function(_tarn_c_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(_tarn_bool out value)
  if(value STREQUAL "yes")
    set(${out} true PARENT_SCOPE)
  else()
    set(${out} false PARENT_SCOPE)
  endif()
endfunction()

function(tarn_add_product)
  cmake_parse_arguments(ARG "PRIMARY;CUSTOM_FIXTURE" "INI" "" ${ARGN})
  tarn_read_product_description(${ARG_INI} P)
  set(id ${P_ID})
  set(out ${CMAKE_BINARY_DIR}/products/${id})
  set(facts ${id}_facts)
  if(ARG_PRIMARY)
    set(uninstaller untarn)
    set(archive_target product_archive)
    set(core setup_core)
    set(setup SetupProg)
    set(setup_dir ${CMAKE_BINARY_DIR}/setup)
  else()
    set(uninstaller ${id}_uninstaller)
    set(archive_target ${id}_archive)
    set(core ${id}_setup_core)
    set(setup ${id}_setup)
    set(setup_dir ${out})
  endif()
  set_property(GLOBAL APPEND PROPERTY TARN_PRODUCTS ${id})
  set_property(GLOBAL PROPERTY TARN_PRODUCT_${id}_SETUP ${setup})

  # The facts header.
  set(TARN_FACT_SOURCE ${ARG_INI})
  foreach(k Name Version Publisher Caption Destination Program Uninstaller Help Settings Key Firm)
    string(TOUPPER ${k} upper)
    _tarn_c_string(TARN_FACT_${upper} "${P_${k}}")
  endforeach()
  foreach(k StartMenu SendTo Desktop Ask)
    string(TOUPPER ${k} upper)
    _tarn_bool(TARN_FACT_${upper} "${P_${k}}")
  endforeach()
  _tarn_bool(TARN_FACT_FTP "${P_FtpProtocol}")
  # The conditions on the machine.
  string(REPLACE "." ";" parts "${P_MinWindows}.0.0.0")
  list(GET parts 0 TARN_FACT_MINWINDOWS_MAJOR)
  list(GET parts 1 TARN_FACT_MINWINDOWS_MINOR)
  list(GET parts 2 TARN_FACT_MINWINDOWS_BUILD)
  if(TARN_FACT_MINWINDOWS_MAJOR STREQUAL "")
    set(TARN_FACT_MINWINDOWS_MAJOR 0)
  endif()
  _tarn_bool(TARN_FACT_REQUIRES64BIT "${P_Requires64Bit}")
  # Who the product is installed for: machine, user or either.
  string(SUBSTRING "${P_Scope}" 0 1 scope_initial)
  string(TOUPPER "${scope_initial}" scope_initial)
  string(SUBSTRING "${P_Scope}" 1 -1 scope_rest)
  set(TARN_FACT_SCOPE "ProductScope::k${scope_initial}${scope_rest}")
  list(LENGTH P_Made TARN_FACT_MADE_COUNT)
  set(TARN_FACT_MADE "")
  foreach(m IN LISTS P_Made)
    _tarn_c_string(m "${m}")
    list(APPEND TARN_FACT_MADE "\"${m}\"")
  endforeach()
  list(JOIN TARN_FACT_MADE ", " TARN_FACT_MADE)
  set(TARN_FACT_LICENSE false)
  if(NOT P_License STREQUAL "")
    set(TARN_FACT_LICENSE true)
  endif()
  set(TARN_FACT_ASSOCIATIONS "")
  tarn_record_indices(indices ${P_AssociationCount})
  foreach(i IN LISTS indices)
    set(fields "")
    foreach(k Extension ProgID Description Icon Command)
      _tarn_c_string(v "${P_Association${i}_${k}}")
      string(APPEND fields ".${k} = \"${v}\", ")
    endforeach()
    string(APPEND TARN_FACT_ASSOCIATIONS "\n    {${fields}},")
  endforeach()
  set(TARN_FACT_REGISTRY "")
  tarn_record_indices(indices ${P_RegistryCount})
  foreach(i IN LISTS indices)
    set(root kMachine)
    if(P_Registry${i}_Root STREQUAL "HKCU")
      set(root kUser)
    endif()
    set(type kString)
    if(P_Registry${i}_Type STREQUAL "REG_DWORD")
      set(type kNumber)
    elseif(P_Registry${i}_Type STREQUAL "REG_EXPAND_SZ")
      set(type kExpandString)
    endif()
    _tarn_c_string(key "${P_Registry${i}_Key}")
    _tarn_c_string(name "${P_Registry${i}_Name}")
    _tarn_c_string(data "${P_Registry${i}_Data}")
    string(APPEND TARN_FACT_REGISTRY "\n    {.Root = TValueRoot::${root}, .Key = \"${key}\", .Name = \"${name}\", .Type = TValueType::${type}, .Data = \"${data}\"},")
  endforeach()
  set(TARN_FACT_TEXTS "${P_Texts}")
  set(TARN_FACT_TEXTS_COUNT ${P_TextsCount})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/product_facts.h.in ${out}/include/product/product_facts.h @ONLY)
  add_library(${facts} INTERFACE)
  # The facts are of the type that product/product_identity.h declares.
  target_include_directories(${facts} INTERFACE ${out}/include ${PROJECT_SOURCE_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_INI})

  # The product's own programs, where it has any.
  set(TARN_PRODUCT_FACTS ${facts})
  if(EXISTS ${P_DIR}/programs.cmake)
    include(${P_DIR}/programs.cmake)
  endif()
  foreach(f IN LISTS P_File)
    if(f MATCHES "^built:(.+)$")
      set(program ${CMAKE_MATCH_1})
      if(NOT TARGET ${program})
        message(FATAL_ERROR "${ARG_INI}: key File: built:${program} names no program of this tree "
                            "(programs.cmake beside the description makes them)")
      endif()
      tarn_lean_runtime(${program})
    endif()
  endforeach()

  # The uninstaller.
  string(REGEX REPLACE "\\.[Ee][Xx][Ee]$" "" uninstaller_name "${P_Uninstaller}")
  add_executable(${uninstaller} WIN32 ${PROJECT_SOURCE_DIR}/product/untarn/main.cpp)
  set_target_properties(${uninstaller} PROPERTIES OUTPUT_NAME ${uninstaller_name} RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_libraries(${uninstaller} PRIVATE uninstall_core ${facts})
  tarn_lean_runtime(${uninstaller} SILENT_MODE)
  # It asks for no rights: it raises itself to remove a machine-wide
  # installation, and needs none for a per-user one.
  tarn_program_resources(${uninstaller} DESCRIPTION "${P_Name} Uninstall" ICON "${P_UninstallerIcon}"
                         LEVEL asInvoker PRODUCT "${P_Name}" VERSION ${P_Version} COMPANY "${P_Publisher}"
                         FILE_NAME ${uninstaller_name})

  # The archive: the files copied into a stage in their order, packed, and
  # its digest beside it, with a resource script that embeds both.
  set(stage ${out}/payload)
  set(archive ${out}/product.arc)
  set(archive_digest ${archive}.sha256)
  set(archive_rc ${out}/product_archive.rc)
  # A signing command (the description's Sign, or TARN_SIGN_COMMAND, which
  # ./package.sh --sign sets) signs every program in the stage, the copy that
  # goes into the archive: the shell runs it with the path as its last
  # argument, never pasted into the command's text.
  set(sign "${P_Sign}")
  if(NOT "${TARN_SIGN_COMMAND}" STREQUAL "")
    set(sign "${TARN_SIGN_COMMAND}")
  endif()
  set(copies "")
  set(names "")
  set(depends "")
  foreach(f IN LISTS P_File)
    if(f STREQUAL "uninstaller")
      set(name ${P_Uninstaller})
      set(from $<TARGET_FILE:${uninstaller}>)
      list(APPEND depends ${uninstaller})
    elseif(f MATCHES "^built:(.+)$")
      set(name ${CMAKE_MATCH_1}.exe)
      set(from $<TARGET_FILE:${CMAKE_MATCH_1}>)
      list(APPEND depends ${CMAKE_MATCH_1})
    else()
      set(name ${f})
      set(from ${P_DIR}/${P_Folder}/${f})
      list(APPEND depends ${from})
    endif()
    get_filename_component(sub ${name} DIRECTORY)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${sub}
         COMMAND ${CMAKE_COMMAND} -E copy ${from} ${stage}/${name})
    if(NOT sign STREQUAL "" AND name MATCHES "\\.([Ee][Xx][Ee]|[Dd][Ll][Ll])$")
      list(APPEND copies COMMAND sh -c "${sign} \"\$1\"" sign ${stage}/${name})
    endif()
    list(APPEND names ${name})
  endforeach()
  # The license goes in beside the archive, as the wizard shows it.
  set(license_rc "")
  if(NOT P_License STREQUAL "")
    set(license_rc "LICENSE RCDATA \"${P_License}\"\n")
    list(APPEND depends ${P_License})
  endif()
  file(WRITE ${out}/product_archive.rc.in
       "DATA TCOMPRESS \"${archive}\"\nDATA_SHA256 TCOMPRESS \"${archive_digest}\"\n${license_rc}")
  add_custom_command(
    OUTPUT ${archive} ${archive_digest} ${archive_rc}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    ${copies}
    COMMAND ${host_tcompress} a -q -m ${P_Method} -C ${stage} ${archive} ${names}
    COMMAND ${CMAKE_COMMAND} -DIN=${archive} -DOUT=${archive_digest} -P ${PROJECT_SOURCE_DIR}/product/archive_digest.cmake
    # Written anew with every archive, so that the programs embedding it are rebuilt.
    COMMAND ${CMAKE_COMMAND} -E copy ${out}/product_archive.rc.in ${archive_rc}
    DEPENDS ${depends} ${host_tcompress} ${PROJECT_SOURCE_DIR}/product/archive_digest.cmake ${ARG_INI}
    COMMENT "Packing the archive of ${P_Name} (${P_Method})"
    VERBATIM)
  add_custom_target(${archive_target} ALL DEPENDS ${archive} ${archive_rc})
  add_dependencies(${archive_target} host_archiver)

  # The setup program, and its sources as a library that the tests link.
  get_property(setup_sources GLOBAL PROPERTY TARN_SETUP_CORE_SOURCES)
  get_property(setup_main GLOBAL PROPERTY TARN_SETUP_MAIN)
  set(variants ${core} ${setup})
  if(ARG_CUSTOM_FIXTURE)
    list(APPEND variants setup_core_custom SetupProgCustom)
  endif()
  while(variants)
    list(POP_FRONT variants variant_core variant_setup)
    add_library(${variant_core} STATIC ${setup_sources})
    target_include_directories(${variant_core} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${variant_core} PUBLIC controls shell platform compress setup_journal install_record bcrypt ${facts})
    add_executable(${variant_setup} WIN32 ${setup_main} ${archive_rc})
    set_target_properties(${variant_setup} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${setup_dir})
    if(NOT ARG_PRIMARY)
      set_target_properties(${variant_setup} PROPERTIES OUTPUT_NAME SetupProg)
    endif()
    # It asks for no rights: it raises itself for a machine-wide
    # installation, and needs none for a per-user one.
    tarn_program_resources(${variant_setup} DESCRIPTION "${P_Name} Setup" ICON "${P_SetupIcon}"
                           LEVEL asInvoker PRODUCT "${P_Name}" VERSION ${P_Version}
                           COMPANY "${P_Publisher}")
    target_link_libraries(${variant_setup} PRIVATE ${variant_core})
    tarn_lean_runtime(${variant_setup} SILENT_MODE)
    add_dependencies(${variant_setup} ${archive_target})
    # Its winget manifest beside it (./package.sh writes the one of the
    # finished, signed program again).
    if(variant_setup STREQUAL setup)
      add_custom_command(TARGET ${variant_setup} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DINI=${ARG_INI} -DSETUP=$<TARGET_FILE:${variant_setup}> -DOUT=${setup_dir}
                -DQUIET=ON -P ${PROJECT_SOURCE_DIR}/cmake/winget_manifest.cmake
        VERBATIM)
    endif()
  endwhile()
  if(ARG_CUSTOM_FIXTURE)
    target_compile_definitions(setup_core_custom PRIVATE TARN_SETUP_CUSTOM=1)
  endif()

  if(ARG_PRIMARY)
    set_property(GLOBAL PROPERTY TARN_PRODUCT_ARCHIVE_RC ${archive_rc})
    set_property(GLOBAL PROPERTY TARN_PRODUCT_ARCHIVE ${archive})
    # The files as packed, for tests that compare what was expanded.
    set_property(GLOBAL PROPERTY TARN_PRODUCT_PAYLOAD_DIR ${stage})
  endif()
endfunction()
