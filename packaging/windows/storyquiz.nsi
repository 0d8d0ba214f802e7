# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer of the quiz and the teacher's journal, for every user of the machine. Made by
# makensis from a staged installation (the two programs with the Qt they need beside them):
#   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DICON=<storyquiz.ico> -DOUTFILE=<exe>
# FILES lists the staged files as `File` and `Delete` lines (scripts/package --windows writes it), so
# that the uninstaller removes what was installed and nothing else: a report a pupil saved beside the
# programs stays. `/S` installs and uninstalls silently, for a school's administrator.

# The programs are 64-bit, and so is the installer: it installs into the 64-bit Program Files.
Target amd64-unicode
!include "MUI2.nsh"

!ifndef VERSION | STAGE | FILES | ICON | OUTFILE
!error "makensis -DVERSION=... -DSTAGE=... -DFILES=... -DICON=... -DOUTFILE=..."
!endif

!define PRODUCT "Storyquiz"
!define QUIZ_LINK "Тест за оповіданням"
!define JOURNAL_LINK "Журнал результатів"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\storyquiz"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
Icon "${ICON}"
UninstallIcon "${ICON}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Ukrainian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "FileDescription" "${QUIZ_LINK}; ${JOURNAL_LINK}"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "LegalCopyright" "GPL-3.0-or-later"

Section
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !define INSTALL
    !include "${FILES}"
    !undef INSTALL
    File "/oname=storyquiz.ico" "${ICON}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${QUIZ_LINK}.lnk" "$INSTDIR\storyquiz.exe" "" "$INSTDIR\storyquiz.ico"
    # The journal's entry once the journal is built for Windows: never one that starts nothing.
!if /FileExists "${STAGE}/storyquiz-journal.exe"
    CreateShortCut "$SMPROGRAMS\${JOURNAL_LINK}.lnk" "$INSTDIR\storyquiz-journal.exe" "" \
        "$INSTDIR\storyquiz.ico"
!endif

    SetRegView 64
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\storyquiz.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Storyquiz developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

# The class folder a school set (HKLM\Software\storyquiz) is the school's: it stays.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${QUIZ_LINK}.lnk"
    Delete "$SMPROGRAMS\${JOURNAL_LINK}.lnk"
    !define UNINSTALL
    !include "${FILES}"
    !undef UNINSTALL
    Delete "$INSTDIR\storyquiz.ico"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    SetRegView 64
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
