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
# OutputName, Sign, WingetId).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Section, key, kind, default ("" = required). Kinds: text, version, path
# (absolute Windows path), file (a file name without a directory), exe,
# output (a program's file name, blanks allowed), method, yesno, files
# (repeated), made (repeated file names), icon (a path to an existing file),
# folder (an existing directory below the description), command (a shell
# command, never compiled in), winver (a Windows version: major.minor or
# major.minor.build), url (an http or https address), wingetid (a winget
# package identifier: Publisher.Name, two to eight parts), license (a UTF-8
# text file below the description), and the kinds of the repeated sections'
# keys: extension, progid, iconref (a file of the archive and an icon's
# index), open (an open command), root, regkey, regname, regtype, regdata.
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
# What the machine must be for the product: checked by the setup program
# before it writes anything.
list(APPEND _tarn_product_keys
  "Conditions|MinWindows|winver|-"
  "Conditions|Requires64Bit|yesno|no")
# The winget manifest that ./package.sh writes beside the setup program.
list(APPEND _tarn_product_keys
  "Product|WingetId|wingetid|-"
  "Product|InstallerUrl|url|-")

# The license the wizard shows after its welcome page, to be accepted before
# anything is installed.
list(APPEND _tarn_product_keys "Product|License|license|-")

# The sections that may come again and again, one record each: a file
# association, and a registry value of the packager's own.
set(_tarn_record_sections Association Registry)
list(APPEND _tarn_product_keys
  "Association|Extension|extension|"
  "Association|Description|text|"
  "Association|Command|open|"
  "Association|Icon|iconref|<Program>,0"
  "Association|ProgID|progid|<ID>.<Extension>"
  "Registry|Root|root|"
  "Registry|Key|regkey|"
  "Registry|Name|regname|-"
  "Registry|Type|regtype|REG_SZ"
  "Registry|Data|regdata|")

# Keys below HKLM or HKCU that no packager's [Registry] may write: the
# system's own (its policies, the Windows NT keys with logon and program
# start hooks), the entries that the setup itself writes and its uninstaller
# checks (installed programs, application paths), and the classes, which an
# [Association] writes with what it takes to put them back. Upper case,
# compared with the key and each of its parents.
set(_tarn_refused_registry_keys
  "SOFTWARE\\CLASSES"
  "SOFTWARE\\POLICIES"
  "SOFTWARE\\MICROSOFT\\WINDOWS NT"
  "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL"
  "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS"
  "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES"
  "SOFTWARE\\WOW6432NODE")

# [Texts.CODE] sections (CODE en, de, fr, es or ja): the product's own text
# for a key of the programs' texts in that language, in place of the
# built-in one. The keys are the names in texts/text_id.h; a text keeps its
# placeholders (%1, ...) and may hold the escapes \n (a line break) and \\
# (a backslash). They reach the caller as PREFIX_Texts, C++ initialisers
# {"de", "Key", "text"}, and PREFIX_TextsCount.
set(_tarn_texts_header "${CMAKE_CURRENT_LIST_DIR}/../texts/text_id.h")

function(_tarn_text_keys out)
  # Matched in the whole text: the header's lines end in a backslash, which
  # would join the elements of a list of lines.
  file(READ "${_tarn_texts_header}" header)
  string(REGEX MATCHALL "\n  X\\([A-Za-z0-9]+\\)" found "${header}")
  list(TRANSFORM found REPLACE "^\n  X\\(([A-Za-z0-9]+)\\)$" "\\1")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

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

# Each number of a version at most 65535, as Windows keeps them.
function(_tarn_check_version_parts where key value)
  string(REPLACE "." ";" parts "${value}")
  foreach(part IN LISTS parts)
    string(LENGTH "${part}" digits)
    if(digits GREATER 5 OR part GREATER 65535)
      _tarn_product_fail("${where}" "key ${key}: \"${value}\": ${part} is above 65535, the largest part of a Windows version")
    endif()
  endforeach()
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
  _tarn_check_version_parts("${where}" ${key} "${value}")
endfunction()

# A Windows version as the setup program compares it with the system's:
# major.minor, or major.minor.build.
function(_tarn_check_windows_version where key value)
  if(NOT value MATCHES "^[0-9]+\\.[0-9]+(\\.[0-9]+)?$")
    _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a Windows version (major.minor or major.minor.build, such as 10.0)")
  endif()
  _tarn_check_version_parts("${where}" ${key} "${value}")
endfunction()

# A winget package identifier: two to eight parts with dots between, each
# of 1 to 32 characters, none a blank or one of \ / : * ? " < > |.
function(_tarn_check_winget_id where key value)
  string(REPLACE "." ";" parts "${value}")
  list(LENGTH parts count)
  set(bad OFF)
  if(count LESS 2 OR count GREATER 8 OR value MATCHES "^\\.|\\.$|\\.\\.|[ \t\\\\/:*?<>|]")
    set(bad ON)
  endif()
  foreach(part IN LISTS parts)
    string(LENGTH "${part}" length)
    if(length GREATER 32)
      set(bad ON)
    endif()
  endforeach()
  if(bad)
    _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a winget identifier (Publisher.Name: two to eight parts of up to 32 characters, no blanks)")
  endif()
endfunction()

# The indices of a repeated section's records, 0 to count - 1 (none for 0).
function(tarn_record_indices out count)
  set(indices "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(APPEND indices ${i})
    endforeach()
  endif()
  set(${out} "${indices}" PARENT_SCOPE)
endfunction()

# A [Registry] key: a path of names below Software, none of them empty, and
# none of the keys that are not the packager's to write.
function(_tarn_check_registry_key where key value)
  if(NOT value MATCHES "^[Ss][Oo][Ff][Tt][Ww][Aa][Rr][Ee]\\\\[^\\\\]" OR value MATCHES "\\\\\\\\|\\\\$")
    _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a key below Software (Software\\Vendor\\Product)")
  endif()
  string(TOUPPER "${value}\\" upper)
  foreach(refused IN LISTS _tarn_refused_registry_keys)
    string(FIND "${upper}" "${refused}\\" at)
    if(at EQUAL 0)
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a key a product's own values may go in (below ${refused}, which is the system's or the setup's)")
    endif()
  endforeach()
endfunction()

# The records of the repeated sections, in the reader's scope: each with its
# required keys and its defaults; icons among the archive's files, DWORDs
# that are numbers, and nothing given twice.
macro(_tarn_check_records)
  foreach(s IN LISTS _tarn_record_sections)
    set(records_seen "")
    tarn_record_indices(indices ${count_${s}})
    foreach(i IN LISTS indices)
      set(r "${s}${i}_")
      foreach(entry IN LISTS _tarn_product_keys)
        string(REPLACE "|" ";" f "${entry}")
        list(GET f 0 es)
        list(GET f 1 k)
        list(GET f 3 default)
        if(NOT es STREQUAL s OR DEFINED out_${r}${k})
          continue()
        endif()
        if(default STREQUAL "")
          _tarn_product_fail("${ini}:${line_${r}}" "key ${k}: missing from [${s}]")
        elseif(default STREQUAL "-")
          set(out_${r}${k} "")
        else()
          string(REGEX REPLACE "^\\." "" bare "${out_${r}Extension}")
          string(REPLACE "<Program>" "${out_Program}" default "${default}")
          string(REPLACE "<ID>" "${id}" default "${default}")
          string(REPLACE "<Extension>" "${bare}" default "${default}")
          set(out_${r}${k} "${default}")
        endif()
      endforeach()
      if(s STREQUAL "Association")
        set(n "${line_${r}Icon}")
        if(n STREQUAL "")
          set(n "${line_${r}}")
        endif()
        if(NOT out_${r}Icon MATCHES "^([^,]+),(-?[0-9]+)$")
          _tarn_product_fail("${ini}:${n}" "key Icon: \"${out_${r}Icon}\" is not a file and an icon's index (Program.exe,0)")
        endif()
        # A file in a folder as the archive names it.
        string(REPLACE "/" "\\" icon_file "${CMAKE_MATCH_1}")
        string(REPLACE "/" "\\" out_${r}Icon "${out_${r}Icon}")
        _tarn_fold_case(folded "${icon_file}")
        if(NOT folded IN_LIST stored)
          _tarn_product_fail("${ini}:${n}" "key Icon: ${icon_file} is not one of the files")
        endif()
        string(TOUPPER "${out_${r}Extension}" what)
        set(n "${line_${r}Extension}")
      else()
        if(out_${r}Type STREQUAL "REG_DWORD")
          if(NOT out_${r}Data MATCHES "^(0|[1-9][0-9]*|0[xX][0-9A-Fa-f]+)$")
            _tarn_product_fail("${ini}:${line_${r}Data}" "key Data: \"${out_${r}Data}\" is not a number for a REG_DWORD (decimal, or hex as 0x1F)")
          endif()
          string(LENGTH "${out_${r}Data}" digits)
          set(number 4294967296)
          if(digits LESS_EQUAL 10)
            math(EXPR number "${out_${r}Data}")
          endif()
          if(number GREATER 4294967295 OR number LESS 0)
            _tarn_product_fail("${ini}:${line_${r}Data}" "key Data: \"${out_${r}Data}\" is above 4294967295, the largest REG_DWORD")
          endif()
          set(out_${r}Data "${number}")
        endif()
        # A product installed for the user alone has no rights to the machine's keys.
        if(out_Scope STREQUAL "user" AND out_${r}Root STREQUAL "HKLM")
          _tarn_product_fail("${ini}:${line_${r}Root}" "key Root: HKLM is the machine's, which a product installed for the user alone (Scope = user) cannot write")
        endif()
        string(TOUPPER "${out_${r}Root}\\${out_${r}Key}|${out_${r}Name}" what)
        set(n "${line_${r}}")
      endif()
      if(what IN_LIST records_seen)
        _tarn_product_fail("${ini}:${n}" "[${s}]: the same ${s} as an earlier one")
      endif()
      list(APPEND records_seen "${what}")
    endforeach()
  endforeach()
endmacro()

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
  set(record "")
  set(number 0)
  set(seen "")
  foreach(s IN LISTS _tarn_record_sections)
    set(count_${s} 0)
  endforeach()
  set(texts "")
  set(texts_count 0)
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
    if(line MATCHES "^\\[Texts\\.([A-Za-z]+)\\]$")
      set(code "${CMAKE_MATCH_1}")
      string(TOLOWER "${code}" language)
      if(NOT language MATCHES "^(en|de|fr|es|ja)$")
        _tarn_product_fail("${where}" "unknown language [Texts.${code}]: the languages are en, de, fr, es and ja")
      endif()
      set(section "Texts.${language}")
      continue()
    endif()
    if(section MATCHES "^Texts\\.(.*)$")
      set(language "${CMAKE_MATCH_1}")
      if(NOT line MATCHES "^([A-Za-z0-9]+)[ \t]*=[ \t]*(.*)$")
        _tarn_product_fail("${where}" "not a \"Key = text\" line: ${line}")
      endif()
      set(key "${CMAKE_MATCH_1}")
      set(value "${CMAKE_MATCH_2}")
      if(NOT DEFINED text_keys)
        _tarn_text_keys(text_keys)
      endif()
      if(NOT key IN_LIST text_keys)
        _tarn_product_fail("${where}" "key ${key}: not a text of the programs (texts/text_id.h names them)")
      endif()
      if(value STREQUAL "")
        _tarn_product_fail("${where}" "key ${key}: no text")
      endif()
      if(value MATCHES "\"")
        _tarn_product_fail("${where}" "key ${key}: a text cannot hold a double quotation mark")
      endif()
      string(REGEX REPLACE "\\\\[n\\\\]" "" unescaped "${value}")
      if(unescaped MATCHES "\\\\")
        _tarn_product_fail("${where}" "key ${key}: a backslash in a text is \\n (a line break) or \\\\ (a backslash)")
      endif()
      if("${section}.${key}" IN_LIST seen)
        _tarn_product_fail("${where}" "key ${key}: given twice in [${section}]")
      endif()
      list(APPEND seen "${section}.${key}")
      string(APPEND texts "{\"${language}\", \"${key}\", \"${value}\"}, ")
      math(EXPR texts_count "${texts_count} + 1")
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
      set(record "")
      if(section IN_LIST _tarn_record_sections)
        set(record "${section}${count_${section}}_")
        math(EXPR count_${section} "${count_${section}} + 1")
        set(line_${record} ${number})
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)[ \t]*=[ \t]*(.*)$")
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
    set(var "${record}${key}")
    if(section STREQUAL "Icons")
      set(var "${key}Icon")
    endif()
    if(value STREQUAL "")
      _tarn_product_fail("${where}" "key ${key}: no value")
    endif()
    # The values go between double quotation marks in C++ and resources,
    # and through CMake's lists, whose separator is ";".
    if(NOT kind MATCHES "^(command|open|regdata)$" AND value MATCHES "\"")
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
    elseif("${record}${section}.${key}" IN_LIST seen)
      _tarn_product_fail("${where}" "key ${key}: given twice in [${section}]")
    endif()
    list(APPEND seen "${record}${section}.${key}")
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
    elseif(kind STREQUAL "winver")
      _tarn_check_windows_version("${where}" ${key} "${value}")
    elseif(kind STREQUAL "url" AND NOT value MATCHES "^[Hh][Tt][Tt][Pp][Ss]?://[^ \t]+$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not an http or https address without blanks")
    elseif(kind STREQUAL "wingetid")
      _tarn_check_winget_id("${where}" ${key} "${value}")
    elseif(kind STREQUAL "folder" AND NOT IS_DIRECTORY "${dir}/${value}")
      _tarn_product_fail("${where}" "key ${key}: the folder ${dir}/${value} does not exist")
    elseif(kind MATCHES "^(icon|license)$" AND (NOT EXISTS "${dir}/${value}" OR IS_DIRECTORY "${dir}/${value}"))
      _tarn_product_fail("${where}" "key ${key}: the file ${dir}/${value} does not exist")
    elseif(kind STREQUAL "extension" AND NOT value MATCHES "^\\.[A-Za-z0-9_-]+$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a file name extension (a dot and letters or digits, such as .txt)")
    elseif(kind STREQUAL "progid" AND NOT value MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)*$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a programmatic identifier (letters, digits and dots, such as Vendor.Document)")
    elseif(kind STREQUAL "open" AND NOT value MATCHES "\"%1\"")
      _tarn_product_fail("${where}" "key ${key}: the open command must pass the file as \"%1\", in quotation marks")
    elseif(kind STREQUAL "root" AND NOT value MATCHES "^(HKLM|HKCU)$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a root the setup writes (HKLM or HKCU)")
    elseif(kind STREQUAL "regtype" AND NOT value MATCHES "^(REG_SZ|REG_DWORD|REG_EXPAND_SZ)$")
      _tarn_product_fail("${where}" "key ${key}: \"${value}\" is not a type the setup writes (REG_SZ, REG_DWORD or REG_EXPAND_SZ)")
    elseif(kind STREQUAL "regkey")
      _tarn_check_registry_key("${where}" ${key} "${value}")
    endif()
    if(kind MATCHES "^(icon|license)$")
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
    if(s IN_LIST _tarn_record_sections)
      continue()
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
  # The winget identifier by default: Publisher.Name, each of its ASCII
  # letters and digits, as package identifiers are mostly written.
  if(out_WingetId STREQUAL "")
    set(parts "")
    foreach(k Publisher Name)
      string(REGEX REPLACE "[^A-Za-z0-9]" "" part "${out_${k}}")
      string(SUBSTRING "${part}" 0 32 part)
      if(part STREQUAL "")
        set(part "${k}")
      endif()
      list(APPEND parts "${part}")
    endforeach()
    list(JOIN parts "." out_WingetId)
  endif()
  _tarn_check_records()
  foreach(entry IN LISTS _tarn_product_keys)
    string(REPLACE "|" ";" f "${entry}")
    list(GET f 0 s)
    list(GET f 1 k)
    if(s STREQUAL "Icons")
      set(k "${k}Icon")
    endif()
    if(s IN_LIST _tarn_record_sections)
      tarn_record_indices(indices ${count_${s}})
      foreach(i IN LISTS indices)
        set(${prefix}_${s}${i}_${k} "${out_${s}${i}_${k}}" PARENT_SCOPE)
      endforeach()
    else()
      set(${prefix}_${k} "${out_${k}}" PARENT_SCOPE)
    endif()
  endforeach()
  foreach(s IN LISTS _tarn_record_sections)
    set(${prefix}_${s}Count ${count_${s}} PARENT_SCOPE)
  endforeach()
  set(${prefix}_Texts "${texts}" PARENT_SCOPE)
  set(${prefix}_TextsCount "${texts_count}" PARENT_SCOPE)
  set(${prefix}_ID "${id}" PARENT_SCOPE)
  set(${prefix}_DIR "${dir}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tarn_read_product_description("${INI}" P)
  if(DEFINED OUT)
    set(facts "")
    foreach(k ID Name Version OutputName Sign WingetId TextsCount)
      string(APPEND facts "${k}=${P_${k}}\n")
    endforeach()
    file(WRITE "${OUT}" "${facts}")
  endif()
endif()
