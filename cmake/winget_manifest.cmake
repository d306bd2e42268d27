# Writes the winget installer manifest of a product's setup program: YAML of
# the installer manifest schema 1.6.0, from the product's description, the
# setup program's switches and exit statuses, and the finished program's
# SHA-256 (so it is written after any signing).
#
#   cmake -DINI=product.ini -DSETUP=Setup.exe -DOUT=DIRECTORY [-DQUIET=ON] -P cmake/winget_manifest.cmake
#
# writes DIRECTORY/WINGETID.installer.yaml (WINGETID: the description's
# WingetId, Publisher.Name by default) and prints its path. Without
# InstallerUrl in the description the manifest names a placeholder address
# (an .invalid host, which never resolves) and a line on the standard error
# says so (unless QUIET: the build's own manifests, beside its programs).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/product_description.cmake)

set(_tarn_winget_schema 1.6.0)
set(_tarn_winget_placeholder_url "https://example.invalid/give-InstallerUrl-in-the-product-description")
# The setup program's switches for winget's modes and arguments; a mode the
# program does not have is left empty and out of the manifest (winget then
# uses Silent). /D= must be the last option (the rest of the line is the
# path), as winget passes an installer's InstallLocation.
set(_tarn_winget_switches
  "Silent|/S"
  "SilentWithProgress|/SILENT"
  "Log|/LOG=\"<LOGPATH>\""
  "InstallLocation|/D=<INSTALLPATH>")
# Each exit status of the setup program (product/exit_status.h) and what
# winget tells its user about it. A status without a response here stops
# the build, so that none is left out.
set(_tarn_winget_responses
  "kExitCancelled|cancelledByUser"
  "kExitFailed|contactSupport"
  "kExitAlreadyRunning|installInProgress"
  "kExitNewerInstalled|downgrade"
  "kExitInvalidCommandLine|invalidParameter"
  "kExitRestartNeeded|rebootRequiredToFinish")

# A YAML scalar in single quotation marks, which hold any text of a line.
function(_tarn_yaml out value)
  string(REPLACE "'" "''" value "${value}")
  set(${out} "'${value}'" PARENT_SCOPE)
endfunction()

# The setup program's statuses from the header both programs share: those
# above its uninstaller's, as "NAME|NUMBER".
function(_tarn_setup_exit_statuses out header)
  file(STRINGS "${header}" lines)
  set(statuses "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^// The uninstaller")
      break()
    endif()
    if(line MATCHES "^inline constexpr int (kExit[A-Za-z]+) = ([0-9]+);")
      list(APPEND statuses "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${statuses}" PARENT_SCOPE)
endfunction()

function(tarn_write_winget_manifest ini setup out_dir quiet)
  tarn_read_product_description("${ini}" P)
  if(NOT EXISTS "${setup}")
    message(FATAL_ERROR "${setup}: the setup program does not exist")
  endif()
  file(SHA256 "${setup}" sha256)
  string(TOUPPER "${sha256}" sha256)
  set(url "${P_InstallerUrl}")
  if(url STREQUAL "")
    set(url "${_tarn_winget_placeholder_url}")
    if(NOT quiet)
      message(NOTICE "package: the winget manifest has no InstallerUrl: give the address the setup program is downloaded from as InstallerUrl in [Product]")
    endif()
  endif()

  set(y "# yaml-language-server: $schema=https://aka.ms/winget-manifest.installer.${_tarn_winget_schema}.schema.json\n")
  foreach(k WingetId Name Publisher Version)
    _tarn_yaml(q${k} "${P_${k}}")
  endforeach()
  string(APPEND y "PackageIdentifier: ${qWingetId}\nPackageVersion: ${qVersion}\n")
  if(NOT P_MinWindows STREQUAL "")
    string(REPLACE "." ";" parts "${P_MinWindows}.0.0")
    list(SUBLIST parts 0 4 parts)
    list(JOIN parts "." min)
    string(APPEND y "MinimumOSVersion: ${min}\n")
  endif()
  string(APPEND y "InstallerType: exe\nInstallModes:\n- interactive\n- silent\n")
  set(switches "")
  foreach(entry IN LISTS _tarn_winget_switches)
    string(REPLACE "|" ";" f "${entry}")
    list(GET f 0 name)
    list(GET f 1 switch)
    if(NOT switch STREQUAL "")
      if(name STREQUAL "SilentWithProgress")
        string(APPEND y "- silentWithProgress\n")
      endif()
      _tarn_yaml(switch "${switch}")
      string(APPEND switches "  ${name}: ${switch}\n")
    endif()
  endforeach()
  string(APPEND y "InstallerSwitches:\n${switches}")

  _tarn_setup_exit_statuses(statuses "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../product/exit_status.h")
  string(APPEND y "ExpectedReturnCodes:\n")
  foreach(status IN LISTS statuses)
    string(REPLACE "|" ";" s "${status}")
    list(GET s 0 name)
    list(GET s 1 code)
    if(code EQUAL 0)
      continue()
    endif()
    set(response "")
    foreach(entry IN LISTS _tarn_winget_responses)
      if(entry MATCHES "^${name}\\|(.+)$")
        set(response "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(response STREQUAL "")
      message(FATAL_ERROR "cmake/winget_manifest.cmake: the setup program's exit status ${name} (${code}) has no winget response")
    endif()
    string(APPEND y "- InstallerReturnCode: ${code}\n  ReturnResponse: ${response}\n")
  endforeach()
  # A reinstallation or upgrade goes over the installed product in place.
  string(APPEND y "UpgradeBehavior: install\n")
  # The uninstall entry's key is named after the product.
  string(APPEND y "ProductCode: ${qName}\nAppsAndFeaturesEntries:\n- DisplayName: ${qName}\n"
                  "  Publisher: ${qPublisher}\n  DisplayVersion: ${qVersion}\n  ProductCode: ${qName}\n")
  # Machine-wide unless the description says otherwise; a product that may
  # be installed either way has an installer for each scope.
  set(scopes machine)
  if(DEFINED P_Scope AND P_Scope STREQUAL "user")
    set(scopes user)
  elseif(DEFINED P_Scope AND P_Scope STREQUAL "either")
    set(scopes machine user)
  endif()
  _tarn_yaml(url "${url}")
  string(APPEND y "Installers:\n")
  foreach(scope IN LISTS scopes)
    string(APPEND y "- Architecture: x64\n  Scope: ${scope}\n  InstallerUrl: ${url}\n  InstallerSha256: ${sha256}\n")
    list(LENGTH scopes n)
    if(n GREATER 1 AND scope STREQUAL "machine")
      string(APPEND y "  InstallerSwitches:\n    Custom: /ALLUSERS\n")
    elseif(n GREATER 1)
      string(APPEND y "  InstallerSwitches:\n    Custom: /CURRENTUSER\n")
    endif()
  endforeach()
  string(APPEND y "ManifestType: installer\nManifestVersion: ${_tarn_winget_schema}\n")
  set(manifest "${out_dir}/${P_WingetId}.installer.yaml")
  file(WRITE "${manifest}" "${y}")
  set(TARN_WINGET_MANIFEST "${manifest}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tarn_write_winget_manifest("${INI}" "${SETUP}" "${OUT}" "${QUIET}")
  if(NOT QUIET)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "package: the winget manifest: ${TARN_WINGET_MANIFEST}")
  endif()
endif()
