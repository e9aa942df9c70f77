#pragma once
// defaults (the client's settings and their defaults): exactly 39 items
// (settings/defaults.cpp), each with a bound variable of its own (texts of
// 200 characters, numbers and colours one 32-bit integer), made during static
// initialisation in the order of the table there, so every walk meets them
// from the last row back to the first. They are the vocabulary of both
// settings files, "local_settings.ini" and "user_settings.ini". Readers find
// them with winifind (settings/cwini.h) and read them with their type's
// accessor (settings/cwinitypes.h).

inline constexpr int kwinidefaults = 39;
inline constexpr int kwinitext = 200;  // the text items' buffers
// The section of the settings dialog's two separator lines (36 hyphens).
inline constexpr char kwiniseparator[] = "------------------------------------";
