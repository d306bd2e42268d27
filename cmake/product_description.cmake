# Reads a product description: the INI file that holds every fact of a
# product that its setup program, its uninstaller and its archive are built
# from (product/tarnlink/product.ini is Tarnlink's and shows every key). A
# mistake stops the build with a message naming the file, the line and the
# key; nothing is ignored without a word.
#
#   tarn_read_product_description(INI PREFIX)
#
# sets, in the caller's scope, PREFIX_<KEY> for every key (lists for the
# repeated ones; the keys of [Icons] as PREFIX_<KEY>Icon, full paths),
# PREFIX_ID (the name in lower case, letters and digits only) and PREFIX_DIR
# (the description's directory). Usable in script mode too (cmake -P, after
# cmake_minimum_required), which is how its mistakes are tested.

# Section, key, kind, default ("" = required). Kinds: text, version, path
# (absolute Windows path), file (a file name without a directory), exe,
# method, yesno, files (repeated), made (repeated file names), icon (a path
# to an existing file), folder (an existing directory below the description).
set(_tarn_product_keys
  "Product|Name|text|"
  "Product|Version|version|"
  "Product|Publisher|text|"
  "Product|Caption|text|<Name> <Version>"
  "Product|Destination|path|"
  "Product|Program|file|"
  "Product|Uninstaller|exe|"
  "Product|Description|text|<Name>"
  "Product|Method|method|lzh"
  "Files|Folder|folder|"
  "Files|File|files|"
  "Files|Settings|file|-"
  "Files|Help|file|-"
  "Files|Made|made|-"
  "Shortcuts|StartMenu|yesno|no"
  "Shortcuts|SendTo|yesno|no"
  "Shortcuts|Desktop|yesno|no"
  "Registration|FtpProtocol|yesno|no"
  "Credentials|Ask|yesno|no"
  "Credentials|Key|text|-"
  "Credentials|Firm|text|-"
  "Icons|Setup|icon|-"
  "Icons|Uninstaller|icon|-")

function(_tarn_product_fail where message)
  message(FATAL_ERROR "${where}: ${message}")
endfunction()

function(tarn_read_product_description ini prefix)
  if(NOT EXISTS "${ini}")
    message(FATAL_ERROR "${ini}: the product description does not exist")
  endif()
  get_filename_component(dir "${ini}" DIRECTORY)
  file(STRINGS "${ini}" lines)
  set(section "")
  set(number 0)
  set(seen "")
  foreach(raw IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(where "${ini}:${number}")
    # A comment starts with ";" or "#" where a line or a value begins.
    string(REGEX REPLACE "^[ \t]*[;#].*$" "" line "${raw}")
    string(REGEX REPLACE "[ \t]+[;#].*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^\\[([A-Za-z]+)\\]$")
      set(section "${CMAKE_MATCH_1}")
      set(known_section OFF)
      foreach(entry IN LISTS _tarn_product_keys)
        string(REPLACE "|" ";" f "${entry}")
        list(GET f 0 s)
        if(s STREQUAL section)
          set(known_section ON)
        endif()
      endforeach()
      if(NOT known_section)
        _tarn_product_fail("${where}" "unknown section [${section}]")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z]+)[ \t]*=[ \t]*(.*)$")
      _tarn_product_fail("${where}" "not a \"Key = value\" line: ${line}")
    endif()
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(section STREQUAL "")
      _tarn_product_fail("${where}" "key ${key} before any [section]")
    endif()
    set(kind "")
    foreach(entry IN LISTS _tarn_product_keys)
      string(REPLACE "|" ";" f "${entry}")
      list(GET f 0 s)
      list(GET f 1 k)
      if(s STREQUAL section AND k STREQUAL key)
        list(GET f 2 kind)
      endif()
    endforeach()
    if(kind STREQUAL "")
      _tarn_product_fail("${where}" "key ${key} is not known in [${section}]")
    endif()
    set(var "${key}")
    if(section STREQUAL "Icons")
      set(var "${key}Icon")
    endif()
    if(value STREQUAL "")
      _tarn_product_fail("${where}" "key ${key} has no value")
    endif()
    if(value MATCHES "[\"\r\n]")
      _tarn_product_fail("${where}" "key ${key}: a value cannot hold a double quotation mark")
    endif()
    set(repeated OFF)
    if(kind STREQUAL "files" OR kind STREQUAL "made")
      set(repeated ON)
    elseif("${section}.${key}" IN_LIST seen)
      _tarn_product_fail("${where}" "key ${key} is given twice in [${section}]")
    endif()
    list(APPEND seen "${section}.${key}")
    # Each kind's own check.
    if(kind STREQUAL "version" AND NOT value MATCHES "^[0-9]+(\\.[0-9]+)*$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a version (digits and dots, such as 2.51)")
    elseif(kind STREQUAL "path" AND NOT value MATCHES "^[A-Za-z]:\\\\[^/:*?<>|]*[^\\\\]$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a full path on a drive (C:\\...)")
    elseif((kind STREQUAL "file" OR kind STREQUAL "made") AND value MATCHES "[\\\\/:*?<>|]")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a file name")
    elseif(kind STREQUAL "exe" AND NOT value MATCHES "^[^\\\\/:*?<>| ]+\\.[Ee][Xx][Ee]$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not the name of a program (NAME.exe, no blanks)")
    elseif(kind STREQUAL "method" AND NOT value MATCHES "^(non|rle|lzh|lh5)$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a method (non, rle, lzh or lh5)")
    elseif(kind STREQUAL "yesno")
      if(value MATCHES "^(yes|no)$")
      else()
        _tarn_product_fail("${where}" "key ${key}: \"${value}\" is neither yes nor no")
      endif()
    elseif(kind STREQUAL "folder" AND NOT IS_DIRECTORY "${dir}/${value}")
      _tarn_product_fail("${where}" "key ${key}: the folder ${dir}/${value} does not exist")
    elseif(kind STREQUAL "icon" AND NOT EXISTS "${dir}/${value}")
      _tarn_product_fail("${where}" "key ${key}: the file ${dir}/${value} does not exist")
    endif()
    if(kind STREQUAL "icon")
      get_filename_component(value "${dir}/${value}" ABSOLUTE)
    endif()
    if(repeated)
      list(APPEND out_${var} "${value}")
      list(APPEND line_${var} "${number}")
    else()
      set(out_${var} "${value}")
      set(line_${var} "${number}")
    endif()
  endforeach()

  # Defaults, and the keys that must be there.
  foreach(entry IN LISTS _tarn_product_keys)
    string(REPLACE "|" ";" f "${entry}")
    list(GET f 0 s)
    list(GET f 1 k)
    list(GET f 3 default)
    if(s STREQUAL "Icons")
      set(k "${k}Icon")
    endif()
    if(NOT DEFINED out_${k})
      if(default STREQUAL "")
        _tarn_product_fail("${ini}" "key ${k} is missing from [${s}]")
      elseif(default STREQUAL "-")
        set(out_${k} "")
      else()
        string(REPLACE "<Name>" "${out_Name}" default "${default}")
        string(REPLACE "<Version>" "${out_Version}" default "${default}")
        set(out_${k} "${default}")
      endif()
    endif()
  endforeach()

  # The files: each below the folder (or the product's uninstaller, or a
  # program of this tree), once; the program, the settings and help files
  # among them.
  set(stored "")
  list(LENGTH out_File count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET out_File ${i} f)
    list(GET line_File ${i} n)
    if(f STREQUAL "uninstaller")
      set(name "${out_Uninstaller}")
    elseif(f MATCHES "^built:([A-Za-z0-9_]+)$")
      set(name "${CMAKE_MATCH_1}.exe")
    elseif(f MATCHES "^/|^[A-Za-z]:|(^|/)\\.\\.(/|$)|\\\\")
      _tarn_product_fail("${ini}:${n}" "key File: \"${f}\" must be a path below the folder, with \"/\" between its parts")
    elseif(NOT EXISTS "${dir}/${out_Folder}/${f}" OR IS_DIRECTORY "${dir}/${out_Folder}/${f}")
      _tarn_product_fail("${ini}:${n}" "key File: the file ${dir}/${out_Folder}/${f} does not exist")
    else()
      string(REPLACE "/" "\\" name "${f}")
    endif()
    string(TOUPPER "${name}" upper)
    if(upper IN_LIST stored)
      _tarn_product_fail("${ini}:${n}" "key File: ${name} is in the archive twice")
    endif()
    list(APPEND stored "${upper}")
  endforeach()
  string(TOUPPER "${out_Uninstaller}" upper)
  if(NOT upper IN_LIST stored)
    _tarn_product_fail("${ini}" "key File: the archive must hold the uninstaller (a line \"File = uninstaller\")")
  endif()
  foreach(k Program Settings Help)
    string(TOUPPER "${out_${k}}" upper)
    if(NOT out_${k} STREQUAL "" AND NOT upper IN_LIST stored)
      _tarn_product_fail("${ini}:${line_${k}}" "key ${k}: ${out_${k}} is not one of the files")
    endif()
  endforeach()
  if(out_Ask STREQUAL "yes" AND (out_Key STREQUAL "" OR out_Firm STREQUAL ""))
    _tarn_product_fail("${ini}" "[Credentials] Ask = yes needs Key and Firm")
  endif()
  if(NOT out_Key STREQUAL "" AND NOT out_Key MATCHES "^Software\\\\[^\\\\]")
    _tarn_product_fail("${ini}:${line_Key}" "key Key: \"${out_Key}\" is not a key below HKEY_CURRENT_USER\\Software")
  endif()

  string(TOLOWER "${out_Name}" id)
  string(REGEX REPLACE "[^a-z0-9]" "" id "${id}")
  foreach(entry IN LISTS _tarn_product_keys)
    string(REPLACE "|" ";" f "${entry}")
    list(GET f 0 s)
    list(GET f 1 k)
    if(s STREQUAL "Icons")
      set(k "${k}Icon")
    endif()
    set(${prefix}_${k} "${out_${k}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_ID "${id}" PARENT_SCOPE)
  set(${prefix}_DIR "${dir}" PARENT_SCOPE)
endfunction()
