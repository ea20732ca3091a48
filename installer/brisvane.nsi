; The Windows installer of Brisvane: after its licence page, brisvane.exe
; and LICENSE.txt under Program Files, a Start-menu shortcut and an
; uninstaller that takes all of it away again. `/S` installs and uninstalls
; silently. Made by installer/CMakeLists.txt:
;   makensis -DVERSION=1.0 -DPROGRAM=brisvane.exe -DOUTFILE=setup.exe
;            -DICON=brisvane.ico -DLICENSE=LICENSE.txt brisvane.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
; No copyright line in the version information: nothing to claim there.
!pragma warning disable 9100

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisvane"

Name "Brisvane ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Brisvane"
ShowInstDetails show
ShowUninstDetails show
; The licence asks nothing of someone who only installs or runs the program,
; so its page informs and goes on with "Next", not "I Agree".
LicenseData "${LICENSE}"
LicenseText "Brisvane is free software: you may share and change it under the terms below. You need not accept them to install or use it." "&Next >"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Brisvane"
VIAddVersionKey "FileDescription" "Brisvane ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; The shortcut is every user's, as the program under Program Files is.
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Brisvane"
  SetOutPath "$INSTDIR"
  File "/oname=brisvane.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Brisvane.lnk" "$INSTDIR\brisvane.exe" "" "$INSTDIR\brisvane.exe" 0

  ; Listed under the system's installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Brisvane ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brisvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's own settings (%APPDATA%\Brisvane) are theirs and stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\Brisvane.lnk"
  Delete "$INSTDIR\brisvane.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
