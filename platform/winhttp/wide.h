#pragma once
// Wide texts (UTF-16 in char16_t) and their conversions. Bytes are read as
// UTF-8, and any byte outside a valid sequence as Windows-1252, whatever
// code page the caller names; wide texts always come back as UTF-8.
#include "win32/types.h"

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef BOOL* LPBOOL;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// src_len -1: up to and with the terminator. dst_size 0: answers the count
// needed. Answers the WCHARs (or bytes) written, or 0 with
// ERROR_INSUFFICIENT_BUFFER (nothing promised in dst) or
// ERROR_INVALID_PARAMETER. An unpaired surrogate becomes U+FFFD.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR src, int src_len, LPWSTR dst, int dst_size);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR src, int src_len, LPSTR dst, int dst_size,
                        LPCSTR default_char, LPBOOL used_default);
