# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer of Brisvane: after its licence page, brisvane.exe
; and LICENSE.txt under Program Files, a Start-menu shortcut and an
; uninstaller that takes all of it away again. `/S` installs and uninstalls
; silently. Made by installer/CMakeLists.txt:
;   makensis -DVERSION=1.0 -DPROGRAM=brisvane.exe -DOUTFILE=setup.exe
;            -DICON=brisvane.ico -DLICENSE=LICENSE.txt
;            "-DPUBLISHER=The Brisvane developers" "-DCOPYRIGHT=Copyright ..."
;            [-DSIGN=signing-command] brisvane.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
!include FileFunc.nsh
!addincludedir "${__FILEDIR__}"
!include running_program.nsh

; Signing, when the build has a signing command (BRISVANE_SIGN_COMMAND): it
; is given each file's path as its last argument and signs the file in
; place. The setup program is signed once made, the uninstaller as it is
; written into it.
!ifdef SIGN
  !finalize '${SIGN} "%1"' = 0
  !uninstfinalize '${SIGN} "%1"' = 0
!endif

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
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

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
  ; A running Brisvane keeps its brisvane.exe from being replaced: it is
  ; ended first, and the installation stops, saying so, where the program
  ; still cannot be replaced. Then nothing has changed, and nothing reports
  ; the installation completed with the old program in place.
  Call EndRunningBrisvane
  Call ReplaceableProgram
  SetOutPath "$INSTDIR"
  SetOverwrite try
  ClearErrors
  File "/oname=brisvane.exe" "${PROGRAM}"
  IfErrors 0 +2
    Call ProgramNotReplaced
  SetOverwrite on
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Brisvane.lnk" "$INSTDIR\brisvane.exe" "" "$INSTDIR\brisvane.exe" 0

  ; Listed under the system's installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Brisvane ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brisvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the installed files take, in KiB, as the installed programs list it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The user's own settings (%APPDATA%\Brisvane) are theirs and stay.
Section "Uninstall"
  ; The program goes first, and only once it is gone does the rest, the
  ; uninstall entry last: a brisvane.exe that cannot be removed keeps the
  ; entry and the uninstaller that remove it.
  Call un.EndRunningBrisvane
  Call un.RemoveProgram
  Delete "$SMPROGRAMS\Brisvane.lnk"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The uninstaller runs as a copy of itself in a temporary folder
  ; (%TEMP%\~nsuN.tmp\Un.exe), so that it can delete the original. A running
  ; program cannot delete itself, so the copy can go only after it ends:
  ; NSIS asks Windows to delete the folder and then the copy at the next
  ; restart, in which order the folder is not yet empty and stays. Asking
  ; for the folder once more, after the copy, takes it away too. This
  ; needs no restart now, so none is asked for.
  StrCmp "$EXEDIR" "$INSTDIR" done
    RMDir /REBOOTOK "$EXEDIR"
    SetRebootFlag false
  done:
SectionEnd
