// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the target of a Windows shortcut (.lnk), then its icon's file, as the shell reads them, in UTF-8
// a line each: the installer test's look at where a Start-menu entry leads. Usage: linktarget FILE.lnk
#define COBJMACROS
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fputs("usage: linktarget FILE.lnk\n", stderr);
        return 2;
    }
    if (FAILED(CoInitialize(NULL)))
        return 1;
    IShellLinkW* link = NULL;
    IPersistFile* file = NULL;
    wchar_t target[MAX_PATH];
    wchar_t icon[MAX_PATH];
    int iconIndex = 0;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW,
                                   (void**)&link)) &&
        SUCCEEDED(IShellLinkW_QueryInterface(link, &IID_IPersistFile, (void**)&file)) &&
        SUCCEEDED(IPersistFile_Load(file, argv[1], STGM_READ)) &&
        IShellLinkW_GetPath(link, target, MAX_PATH, NULL, SLGP_RAWPATH) == S_OK &&
        SUCCEEDED(IShellLinkW_GetIconLocation(link, icon, MAX_PATH, &iconIndex))) {
        char utf8[2][4 * MAX_PATH];
        if (WideCharToMultiByte(CP_UTF8, 0, target, -1, utf8[0], sizeof utf8[0], NULL, NULL) > 0 &&
            WideCharToMultiByte(CP_UTF8, 0, icon, -1, utf8[1], sizeof utf8[1], NULL, NULL) > 0) {
            printf("%s\n%s\n", utf8[0], utf8[1]);
            result = 0;
        }
    }
    if (file)
        IPersistFile_Release(file);
    if (link)
        IShellLinkW_Release(link);
    CoUninitialize();
    return result;
}
