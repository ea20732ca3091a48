# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

; A running Brisvane, as the installer and the uninstaller find and end it.
;
; Windows keeps a running program's .exe from being replaced or removed. The
; program tells that it runs by the mutex Local\org.example.Brisvane-<user>
; it holds, and it listens on the pipe \\.\pipe\org.example.Brisvane-<user>
; (the user's name as GetUserNameW gives it), where a client that writes
; "quit\n" makes it end as its Exit does: it takes its alarm off, gives back
; its sleep lock and withdraws its notification. Killing it would skip all
; that, so the installer asks it to quit and waits, for at most ten seconds,
; until its mutex is gone.
!include LogicLib.nsh

!define BRISVANE_INSTANCE "org.example.Brisvane"
!define SYNCHRONIZE 0x00100000
!define GENERIC_WRITE 0x40000000
!define OPEN_EXISTING 3
; Quarter seconds to wait for the program to end, and then for its file.
!define ENDING_TICKS 40
!define FILE_TICKS 20

; The functions, once for the installer (UN empty) and once for the
; uninstaller (UN "un."), which NSIS keeps apart; the texts say what each
; is about to do.
!macro BRISVANE_RUNNING_PROGRAM UN QUESTION KEPT STILL_RUNNING
  ; Pushes the instance's name: org.example.Brisvane-<user name>.
  Function ${UN}InstanceName
    Push $0
    System::Call 'advapi32::GetUserNameW(w .r0, *i ${NSIS_MAX_STRLEN}) i'
    StrCpy $0 "${BRISVANE_INSTANCE}-$0"
    Exch $0
  FunctionEnd

  ; Pushes 1 while this user's Brisvane runs (its mutex is there), else 0.
  Function ${UN}BrisvaneRuns
    Push $0
    Push $1
    Call ${UN}InstanceName
    Pop $1
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "Local\$1") p .r0'
    ${If} $0 = 0
      StrCpy $0 0
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $0 1
    ${EndIf}
    Pop $1
    Exch $0
  FunctionEnd

  ; Writes the quit request to the program's pipe. Where the pipe cannot be
  ; opened, the handle is INVALID_HANDLE_VALUE, on which the write and the
  ; close fail and do nothing; the wait that follows then says it runs on.
  Function ${UN}RequestQuit
    Push $0
    Push $1
    Call ${UN}InstanceName
    Pop $1
    System::Call 'kernel32::WaitNamedPipeW(w "\\.\pipe\$1", i 2000) i'
    System::Call 'kernel32::CreateFileW(w "\\.\pipe\$1", i ${GENERIC_WRITE}, i 0, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .r0'
    System::Call 'kernel32::WriteFile(p r0, m "quit$\n", i 5, *i 0, p 0) i'
    System::Call 'kernel32::CloseHandle(p r0)'
    Pop $1
    Pop $0
  FunctionEnd

  ; Ends this user's running Brisvane, if one runs: asking first when
  ; interactive, at once when silent. Stops the installation with a
  ; non-zero exit code when the user keeps it running or when it has not
  ; ended in time.
  Function ${UN}EndRunningBrisvane
    Push $0
    Push $1
    Call ${UN}BrisvaneRuns
    Pop $0
    StrCmp $0 0 done
    MessageBox MB_YESNO|MB_ICONQUESTION "${QUESTION}" /SD IDYES IDYES end
      DetailPrint "${KEPT}"
      SetErrorLevel 1
      Abort "${KEPT}"
    end:
    DetailPrint "Ending Brisvane..."
    Call ${UN}RequestQuit
    StrCpy $1 0
    wait:
      Call ${UN}BrisvaneRuns
      Pop $0
      StrCmp $0 0 ended
      IntOp $1 $1 + 1
      IntCmp $1 ${ENDING_TICKS} 0 +2 0
        Call ${UN}StillRunning
      Sleep 250
      Goto wait
    ended:
    DetailPrint "Brisvane has ended."
    done:
    Pop $1
    Pop $0
  FunctionEnd

  Function ${UN}StillRunning
    MessageBox MB_OK|MB_ICONSTOP "${STILL_RUNNING}" /SD IDOK
    DetailPrint "${STILL_RUNNING}"
    SetErrorLevel 2
    Abort "${STILL_RUNNING}"
  FunctionEnd
!macroend

!insertmacro BRISVANE_RUNNING_PROGRAM "" \
  "Brisvane is running. To replace it, Setup must end it first, as its Exit does: its alarm is then off until you start Brisvane again.$\n$\nEnd Brisvane and install?" \
  "Brisvane is still running, so Setup has not replaced it. Nothing has been changed." \
  "Brisvane has not ended, so Setup cannot replace it. Nothing has been changed: end Brisvane, then run Setup again."
!insertmacro BRISVANE_RUNNING_PROGRAM "un." \
  "Brisvane is running. To remove it, the uninstaller must end it first, as its Exit does: its alarm is then off.$\n$\nEnd Brisvane and uninstall?" \
  "Brisvane is still running, so it has not been removed. Nothing has been changed." \
  "Brisvane has not ended, so it cannot be removed. Nothing has been changed: end Brisvane, then uninstall it again."

; The installed program can be written over once it has ended: its file may
; stay in use for a moment after its mutex has gone. Stops the installation
; when it is still in use after five seconds.
Function ReplaceableProgram
  Push $0
  Push $1
  IfFileExists "$INSTDIR\brisvane.exe" 0 done
  StrCpy $1 0
  try:
    ClearErrors
    FileOpen $0 "$INSTDIR\brisvane.exe" a
    IfErrors 0 opened
    IntOp $1 $1 + 1
    IntCmp $1 ${FILE_TICKS} 0 +2 0
      Call ProgramNotReplaced
    Sleep 250
    Goto try
  opened:
  FileClose $0
  done:
  Pop $1
  Pop $0
FunctionEnd

Function ProgramNotReplaced
  StrCpy $0 "Setup could not replace $INSTDIR\brisvane.exe: it is in use. Brisvane has not been replaced. End every Brisvane, then run Setup again."
  MessageBox MB_OK|MB_ICONSTOP "$0" /SD IDOK
  DetailPrint "$0"
  SetErrorLevel 2
  Abort "Brisvane has not been replaced."
FunctionEnd

; The program ended may hold its file for a moment, as it does for Setup
; above: its removal is tried for five seconds before the uninstaller stops.
Function un.RemoveProgram
  Push $1
  StrCpy $1 0
  try:
    IfFileExists "$INSTDIR\brisvane.exe" 0 removed
    ClearErrors
    Delete "$INSTDIR\brisvane.exe"
    IfErrors 0 removed
    IntOp $1 $1 + 1
    IntCmp $1 ${FILE_TICKS} 0 +2 0
      Call un.ProgramNotRemoved
    Sleep 250
    Goto try
  removed:
  Pop $1
FunctionEnd

Function un.ProgramNotRemoved
  StrCpy $0 "The uninstaller could not remove $INSTDIR\brisvane.exe: it is in use. Brisvane stays installed. End every Brisvane, then uninstall it again."
  MessageBox MB_OK|MB_ICONSTOP "$0" /SD IDOK
  DetailPrint "$0"
  SetErrorLevel 2
  Abort "Brisvane has not been removed."
FunctionEnd
