// Which Windows ANSI code page a user's locale has, as Windows would choose it for the
// same language: the platform's stand-in for the system code page.
#pragma once

#include <string>

// The Windows code page of a POSIX locale name, language[_territory][.codeset][@modifier]
// ("pl_PL.UTF-8", "sr_RS@latin", "zh_TW.Big5"): 874, 932, 936, 949, 950 or 1250 to 1258.
// The language decides, the territory or script only where Windows splits a language
// (Chinese, Serbian, Azerbaijani, Uzbek); the codeset never does. C, POSIX, English
// and every language not in the table give 1252.
int CodePageOfLocale(const std::string& locale);

// The locale that decides character types, as the C library finds it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty ("" when none is).
std::string CharacterLocaleOfEnvironment();

// Puts the code page of the environment's character locale in use, as the program does
// once at start, and returns the number now in use (1252 where the system has no
// converter for the locale's).
int UseCodePageOfEnvironment();
