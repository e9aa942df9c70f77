#pragma once
// Tick count, sleeping, the system and local time, and conversions between
// SYSTEMTIME, FILETIME, time_t and OLE dates (days since 1899-12-30, the
// fraction the time of day). "Now" comes from win32/clock.h.
#include <ctime>

#include "win32/types.h"

// Milliseconds of the monotonic clock cut to 32 bits (wraps after 49.7 days).
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);
void GetLocalTime(LPSYSTEMTIME st);
void GetSystemTime(LPSYSTEMTIME st);
void GetSystemTimeAsFileTime(LPFILETIME ft);
// Years 1601 to 30827 with valid fields; the day of week is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft);
// As on Windows: milliseconds are ignored, years 100 to 9999.
INT SystemTimeToVariantTime(LPSYSTEMTIME st, DATE* out);
// Rounded to the nearest second, as on Windows.
INT VariantTimeToSystemTime(DATE v, LPSYSTEMTIME st);

namespace win32 {

// Days from 1970-01-01 to a proleptic Gregorian date, and back.
long long days_from_civil(int y, unsigned m, unsigned d) noexcept;
void civil_from_days(long long z, int* y, unsigned* m, unsigned* d) noexcept;

FILETIME filetime_from_unix(std::time_t sec, long nsec = 0) noexcept;
// Seconds since the epoch (the 100-ns remainder in *rest, may be null).
std::time_t unix_from_filetime(const FILETIME& ft, long* nsec = nullptr) noexcept;

// OLE date of a calendar date and time (milliseconds kept).
double oledate_from_parts(int y, int mo, int d, int h, int mi, int s, int ms = 0) noexcept;
// Calendar fields of an OLE date, rounded to milliseconds; false when out of
// the years 100 to 9999 or not a number.
bool oledate_to_parts(double v, SYSTEMTIME* st) noexcept;
// OLE date of a time_t taken as UTC, and back (whole seconds).
double oledate_from_unix(std::time_t t) noexcept;
std::time_t unix_from_oledate(double v) noexcept;

}  // namespace win32
