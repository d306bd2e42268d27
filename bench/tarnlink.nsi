; The same product as Tarnlink's setup program, packed by NSIS for the
; installer benchmark: its payload files into the destination, an uninstall
; entry and an uninstaller. makensis -DPAYLOAD=DIR -DOUTFILE=FILE [-DLZMA]
; 64-bit stubs: they run where Wine has no 32-bit side
Target amd64-unicode
!ifdef LZMA
SetCompressor /SOLID lzma
!else
SetCompressor zlib
!endif
Name "Tarnlink"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tarnlink"
RequestExecutionLevel admin
SilentInstall normal

Section "Tarnlink"
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\Tarnlink.exe"
  File "${PAYLOAD}\Tarnlink.hlp"
  File "${PAYLOAD}\README.TXT"
  File "${PAYLOAD}\SITES.INI"
  File "${PAYLOAD}\WHATSNEW.TXT"
  File "${PAYLOAD}\untarn.exe"
  WriteUninstaller "$INSTDIR\uninst.exe"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink" "DisplayName" "Tarnlink"
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink" "UninstallString" '"$INSTDIR\uninst.exe"'
  WriteRegStr HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink" "InstallLocation" "$INSTDIR"
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\Tarnlink.exe"
  Delete "$INSTDIR\Tarnlink.hlp"
  Delete "$INSTDIR\README.TXT"
  Delete "$INSTDIR\SITES.INI"
  Delete "$INSTDIR\WHATSNEW.TXT"
  Delete "$INSTDIR\untarn.exe"
  Delete "$INSTDIR\uninst.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnlink"
SectionEnd
