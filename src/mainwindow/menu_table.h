// The five menus and their twenty items, as data: the constructor builds the menu bar
// from it and Select Language relabels the bar from the same rows.
#pragma once

#include <wx/defs.h>

struct MenuTitleSpec
{
    const char* key;
    const char* fallback;
};

struct MenuItemSpec
{
    int id;
    int menu; // index into kMenuTitles
    const char* key;
    const char* fallback;
    wxItemKind kind;
    bool separatorBefore;
};

inline constexpr int kMenuCount = 5;
inline constexpr int kMenuItemCount = 20;

extern const MenuTitleSpec kMenuTitles[kMenuCount];
extern const MenuItemSpec kMenuItems[kMenuItemCount];
