/* The Windows services an application of this host calls, declared under
 * their own names with the calling conventions it relies on: system metrics,
 * keyboard layouts and the input-language request, character classes, the
 * registry and WinHelp.  Our own declarations; the implementation is the
 * stand-in in this folder. */
#ifndef QX_PLATFORM_WIN_WIN32_H
#define QX_PLATFORM_WIN_WIN32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t ULONG_PTR;
typedef DWORD REGSAM;
typedef const char *LPCSTR;
typedef BYTE *LPBYTE;
typedef DWORD *LPDWORD;

typedef struct HWND__ *HWND;
typedef struct HKL__ *HKL;
typedef struct HKEY__ *HKEY;
typedef HKEY *PHKEY;

#define TRUE 1
#define FALSE 0

/* System metrics. */
#define SM_MIDEASTENABLED 74
int GetSystemMetrics(int index);

/* Keyboard layouts.  A layout handle keeps its language in the low 16 bits. */
#define WM_INPUTLANGCHANGEREQUEST 0x0050
int GetKeyboardLayoutList(int count, HKL *list);
HKL GetKeyboardLayout(DWORD thread_id);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Character classes for the ANSI code page. */
BOOL IsCharAlphaA(char ch);
BOOL IsCharAlphaNumericA(char ch);

/* Registry. */
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define KEY_QUERY_VALUE 0x0001
#define KEY_READ 0x20019
#define REG_SZ 1
#define REG_DWORD 4
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L
LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM desired, PHKEY result);
LONG RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type,
                      LPBYTE data, LPDWORD data_size);
LONG RegCloseKey(HKEY key);

/* WinHelp. */
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_KEY 0x0101
#define HELP_PARTIALKEY 0x0105
BOOL WinHelpA(HWND window, LPCSTR help_file, UINT command, ULONG_PTR data);

#ifdef __cplusplus
}
#endif

#endif
