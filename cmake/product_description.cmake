# Reads a product description: the INI file, in UTF-8, that holds every fact
# of a product that its setup program, its uninstaller and its archive are
# built from (product/tarnlink/product.ini is Tarnlink's and shows every
# key). A mistake stops the build with a message naming the file, the line
# and the key; nothing is ignored without a word.
#
#   tarn_read_product_description(INI PREFIX)
#
# sets, in the caller's scope, PREFIX_<KEY> for every key (lists for the
# repeated ones; the keys of [Icons] as PREFIX_<KEY>Icon, full paths),
# PREFIX_ID (the name's ASCII letters and digits in lower case, "product"
# when it has none) and PREFIX_DIR (the description's directory).
#
# Run as a script it checks a description the way a packager wants to see
# its mistakes, one line each, and writes what ./package.sh needs:
#   cmake -DINI=FILE [-DOUT=FACTS] -P cmake/product_description.cmake
# The mistake is the first line on the standard error; CMake's own record of
# the stop follows it. FACTS gets KEY=VALUE lines (ID, Name, Version,
# OutputName, Sign).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Section, key, kind, default ("" = required). Kinds: text, version, path
# (absolute Windows path), file (a file name without a directory), exe,
# output (a program's file name, blanks allowed), method, yesno, files
# (repeated), made (repeated file names), icon (a path to an existing file),
# folder (an existing directory below the description), command (a shell
# command, never compiled in).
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
  "Product|OutputName|output|Setup-<Name>-<Version>.exe"
  "Product|Sign|command|-"
  "Product|Scope|scope|machine"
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

# The bytes that UTF-8 text is checked with: a lead byte and its
# continuation bytes make one character; what is left must be tabs and
# printable ASCII.
foreach(_b 128 191 194 223 224 239 240 244 255)
  string(ASCII ${_b} _tarn_b${_b})
endforeach()
set(_tarn_cont "[${_tarn_b128}-${_tarn_b191}]")
set(_tarn_output_name "^[^\\\\/:*?<>|]+\\.[Ee][Xx][Ee]$")
set(_tarn_utf8_sequence
    "[${_tarn_b194}-${_tarn_b223}]${_tarn_cont}|[${_tarn_b224}-${_tarn_b239}]${_tarn_cont}${_tarn_cont}|[${_tarn_b240}-${_tarn_b244}]${_tarn_cont}${_tarn_cont}${_tarn_cont}")

# Letters that Windows takes as the same in file names, beyond A to Z: the
# capitals of Latin-1, Greek and Cyrillic beside their small letters (two
# bytes each in UTF-8).
set(_tarn_small "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþαβγδεζηθικλμνξοπρςστυφχψωабвгдежзийклмнопрстуфхцчшщъыьэюяё")
set(_tarn_capital "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ")

function(_tarn_product_fail where message)
  if(CMAKE_SCRIPT_MODE_FILE)
    # The packager's one line first; what CMake adds to the stop follows.
    message(NOTICE "${where}: ${message}")
    message(FATAL_ERROR "the product description has a mistake")
  endif()
  message(FATAL_ERROR "${where}: ${message}")
endfunction()

# A file name as Windows compares it: capitals for small letters.
function(_tarn_fold_case out name)
  string(TOUPPER "${name}" name)
  if(NOT name MATCHES "^[ -~]*$")
    string(LENGTH "${_tarn_small}" length)
    math(EXPR last "${length} - 2")
    foreach(i RANGE 0 ${last} 2)
      string(SUBSTRING "${_tarn_small}" ${i} 2 small)
      string(SUBSTRING "${_tarn_capital}" ${i} 2 capital)
      string(REPLACE "${small}" "${capital}" name "${name}")
    endforeach()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Stops at a line that is not UTF-8 text: a byte outside UTF-8, or a
# control character other than a tab.
function(_tarn_check_text where line)
  string(REGEX REPLACE "${_tarn_utf8_sequence}" "" rest "${line}")
  string(LENGTH "${rest}" length)
  string(REGEX MATCH "^[\t -~]+" plain "${rest}")
  string(LENGTH "${plain}" at)
  if(at LESS length)
    string(SUBSTRING "${rest}" ${at} 1 bad)
    if(bad MATCHES "^[${_tarn_b128}-${_tarn_b255}]")
      _tarn_product_fail("${where}" "not UTF-8 text (save the description as UTF-8)")
    endif()
    _tarn_product_fail("${where}" "a control character in the line")
  endif()
endfunction()

# A version as a Windows version resource holds it: up to four numbers of
# 0 to 65535.
function(_tarn_check_version where key value)
  if(NOT value MATCHES "^[0-9]+(\\.[0-9]+)*$")
    _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a version (digits and dots, such as 2.51)")
  endif()
  string(REPLACE "." ";" parts "${value}")
  list(LENGTH parts count)
  if(count GREATER 4)
    _tarn_product_fail("${where}" "key ${key}: \"${value}\" has ${count} parts; a Windows version holds four at most")
  endif()
  foreach(part IN LISTS parts)
    string(LENGTH "${part}" digits)
    if(digits GREATER 5 OR part GREATER 65535)
      _tarn_product_fail("${where}" "key ${key}: \"${value}\": ${part} is above 65535, the largest part of a Windows version")
    endif()
  endforeach()
endfunction()

function(tarn_read_product_description ini prefix)
  if(NOT EXISTS "${ini}" OR IS_DIRECTORY "${ini}")
    _tarn_product_fail("${ini}" "the product description does not exist")
  endif()
  get_filename_component(dir "${ini}" DIRECTORY)
  file(READ "${ini}" head LIMIT 3 HEX)
  if(head MATCHES "^(fffe|feff)")
    _tarn_product_fail("${ini}" "the description is UTF-16; save it as UTF-8")
  endif()
  file(READ "${ini}" text)
  if(head STREQUAL "efbbbf")
    string(SUBSTRING "${text}" 3 -1 text)
  endif()
  set(section "")
  set(number 0)
  set(seen "")
  # Line by line through the text itself, not a CMake list, in which a
  # ";" or an unmatched "[" would join or split lines.
  while(NOT text STREQUAL "")
    math(EXPR number "${number} + 1")
    set(where "${ini}:${number}")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(raw "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} raw)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    string(REGEX REPLACE "\r$" "" raw "${raw}")
    _tarn_check_text("${where}" "${raw}")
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
      set(section_line_${section} ${number})
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z]+)[ \t]*=[ \t]*(.*)$")
      _tarn_product_fail("${where}" "not a \"Key = value\" line: ${line}")
    endif()
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(section STREQUAL "")
      _tarn_product_fail("${where}" "key ${key}: before any [section]")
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
      _tarn_product_fail("${where}" "key ${key}: not known in [${section}]")
    endif()
    set(var "${key}")
    if(section STREQUAL "Icons")
      set(var "${key}Icon")
    endif()
    if(value STREQUAL "")
      _tarn_product_fail("${where}" "key ${key}: no value")
    endif()
    # The values go between double quotation marks in C++ and resources,
    # and through CMake's lists, whose separator is ";".
    if(NOT kind STREQUAL "command" AND value MATCHES "\"")
      _tarn_product_fail("${where}" "key ${key}: a value cannot hold a double quotation mark")
    endif()
    if(value MATCHES ";")
      _tarn_product_fail("${where}" "key ${key}: a value cannot hold \";\"")
    endif()
    set(repeated OFF)
    if(kind STREQUAL "files" OR kind STREQUAL "made")
      set(repeated ON)
      string(REGEX REPLACE "[^][]" "" brackets "${value}")
      if(NOT brackets MATCHES "^(\\[\\])*$")
        _tarn_product_fail("${where}" "key ${key}: \"${value}\": a name's \"[\" and \"]\" must come in pairs")
      endif()
    elseif("${section}.${key}" IN_LIST seen)
      _tarn_product_fail("${where}" "key ${key}: given twice in [${section}]")
    endif()
    list(APPEND seen "${section}.${key}")
    # Each kind's own check.
    if(kind STREQUAL "version")
      _tarn_check_version("${where}" ${key} "${value}")
    elseif(kind STREQUAL "path" AND NOT value MATCHES "^[A-Za-z]:\\\\[^/:*?<>|]*[^\\\\]$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a full path on a drive (C:\\...)")
    elseif((kind STREQUAL "file" OR kind STREQUAL "made") AND value MATCHES "[\\\\/:*?<>|]")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a file name")
    elseif(kind STREQUAL "exe" AND NOT value MATCHES "^[^\\\\/:*?<>| ]+\\.[Ee][Xx][Ee]$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not the name of a program (NAME.exe, no blanks)")
    elseif(kind STREQUAL "output" AND NOT value MATCHES "${_tarn_output_name}")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not the name of a program (NAME.exe)")
    elseif(kind STREQUAL "method" AND NOT value MATCHES "^(non|rle|lzh|lh5)$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a method (non, rle, lzh or lh5)")
    elseif(kind STREQUAL "scope" AND NOT value MATCHES "^(machine|user|either)$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a scope (machine, user or either)")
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
  endwhile()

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
        set(at "${ini}")
        if(DEFINED section_line_${s})
          set(at "${ini}:${section_line_${s}}")
        endif()
        _tarn_product_fail("${at}" "key ${k}: missing from [${s}]")
      elseif(default STREQUAL "-")
        set(out_${k} "")
      else()
        string(REPLACE "<Name>" "${out_Name}" default "${default}")
        string(REPLACE "<Version>" "${out_Version}" default "${default}")
        set(out_${k} "${default}")
      endif()
    endif()
  endforeach()
  if(NOT out_OutputName MATCHES "${_tarn_output_name}")
    _tarn_product_fail("${ini}" "key OutputName: the name \"${out_OutputName}\" made from Name is not a file name; give OutputName")
  endif()

  # The files: each below the folder (or the product's uninstaller, or a
  # program of this tree), once, letters compared without regard to case as
  # Windows compares them; the program, the settings and help files among
  # them.
  set(stored "")
  set(stored_names "")
  set(stored_lines "")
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
    else()
      string(REPLACE "/" "\\" name "${f}")
    endif()
    _tarn_fold_case(folded "${name}")
    list(FIND stored "${folded}" earlier)
    if(NOT earlier EQUAL -1)
      list(GET stored_names ${earlier} earlier_name)
      list(GET stored_lines ${earlier} earlier_line)
      if(earlier_name STREQUAL name)
        _tarn_product_fail("${ini}:${n}" "key File: ${name} is in the archive twice")
      endif()
      _tarn_product_fail("${ini}:${n}" "key File: ${name} and ${earlier_name} (line ${earlier_line}) are the same name on Windows, which ignores case")
    endif()
    if(NOT f STREQUAL "uninstaller" AND NOT f MATCHES "^built:"
       AND (NOT EXISTS "${dir}/${out_Folder}/${f}" OR IS_DIRECTORY "${dir}/${out_Folder}/${f}"))
      _tarn_product_fail("${ini}:${n}" "key File: the file ${dir}/${out_Folder}/${f} does not exist")
    endif()
    list(APPEND stored "${folded}")
    list(APPEND stored_names "${name}")
    list(APPEND stored_lines "${n}")
  endforeach()
  _tarn_fold_case(folded "${out_Uninstaller}")
  if(NOT folded IN_LIST stored)
    _tarn_product_fail("${ini}" "key File: the archive must hold the uninstaller (a line \"File = uninstaller\")")
  endif()
  foreach(k Program Settings Help)
    _tarn_fold_case(folded "${out_${k}}")
    if(NOT out_${k} STREQUAL "" AND NOT folded IN_LIST stored)
      _tarn_product_fail("${ini}:${line_${k}}" "key ${k}: ${out_${k}} is not one of the files")
    endif()
  endforeach()
  if(out_Ask STREQUAL "yes" AND (out_Key STREQUAL "" OR out_Firm STREQUAL ""))
    _tarn_product_fail("${ini}:${line_Ask}" "key Ask: yes needs Key and Firm in [Credentials]")
  endif()
  if(NOT out_Key STREQUAL "" AND NOT out_Key MATCHES "^Software\\\\[^\\\\]")
    _tarn_product_fail("${ini}:${line_Key}" "key Key: \"${out_Key}\" is not a key below HKEY_CURRENT_USER\\Software")
  endif()

  string(TOLOWER "${out_Name}" id)
  string(REGEX REPLACE "[^a-z0-9]" "" id "${id}")
  if(id STREQUAL "")
    set(id product)
  endif()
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

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tarn_read_product_description("${INI}" P)
  if(DEFINED OUT)
    set(facts "")
    foreach(k ID Name Version OutputName Sign)
      string(APPEND facts "${k}=${P_${k}}\n")
    endforeach()
    file(WRITE "${OUT}" "${facts}")
  endif()
endif()
