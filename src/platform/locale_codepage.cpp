/*
 * Picks the Windows ANSI code page for a POSIX locale name and puts it in use. The name is cut at
 * '@' for the modifier and at '.' for the codeset, and the rest is split at '_' into language and
 * territory, all lowercased. Chinese goes by territory, and Serbian, Azerbaijani and Uzbek by
 * modifier, before the table is searched; an unlisted or empty language gives 1252.
 */
#include "platform/locale_codepage.h"

#include <cctype>
#include <cstdlib>

#include "platform/codepage.h"

namespace
{
// One table row: a lowercase language code and its code page.
struct LanguagePage
{
    const char* language;
    int codePage;
};

// Windows' ANSI code page by language, for the languages whose code page is not 1252.
// Chinese, and the languages written in two scripts, are decided below.
constexpr LanguagePage kLanguages[] = {
    {"th", 874},
    {"ja", 932},
    {"ko", 949},
    {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250},
    {"hr", 1250}, {"bs", 1250}, {"sh", 1250}, {"ro", 1250}, {"sq", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},
    {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"tg", 1251},
    {"ba", 1251}, {"sah", 1251},
    {"el", 1253},
    {"tr", 1254},
    {"he", 1255}, {"iw", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ug", 1256}, {"ps", 1256}, {"ckb", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
};

// Lowercases byte by byte; the cast to unsigned char keeps bytes above 0x7F from reaching tolower
// as negative values.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

int CodePageOfLocale(const std::string& locale)
{
    std::string rest = locale;
    std::string modifier;
    const size_t at = rest.find('@');
    if (at != std::string::npos)
    {
        modifier = Lower(rest.substr(at + 1));
        rest.erase(at);
    }
    // The modifier went first, so for "sr_RS.UTF-8@latin" this leaves "sr_RS": language "sr",
    // territory "rs", modifier "latin", giving 1250.
    rest = rest.substr(0, rest.find('.'));
    const size_t underscore = rest.find('_');
    const std::string language = Lower(rest.substr(0, underscore));
    const std::string territory =
        underscore == std::string::npos ? std::string() : Lower(rest.substr(underscore + 1));

    if (language == "zh")
        return territory == "tw" || territory == "hk" || territory == "mo" ? 950 : 936;
    // Serbian is Cyrillic unless the locale says Latin; Azerbaijani and Uzbek are Latin
    // unless it says Cyrillic.
    if (language == "sr")
        return modifier == "latin" ? 1250 : 1251;
    if (language == "az" || language == "uz")
        return modifier == "cyrillic" ? 1251 : 1254;
    for (const LanguagePage& entry : kLanguages)
        if (language == entry.language)
            return entry.codePage;
    return 1252;
}

std::string CharacterLocaleOfEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

int UseCodePageOfEnvironment()
{
    const int number = CodePageOfLocale(CharacterLocaleOfEnvironment());
    UseLobbyCodePage(number);
    // Reads the number back rather than returning number, because UseLobbyCodePage falls back to
    // 1252 when iconv has no converter for it.
    return LobbyCodePageNumber();
}
