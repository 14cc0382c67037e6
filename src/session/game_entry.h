// One game of the game table that an accepted login reply carries.
#pragma once

#include <wx/string.h>

struct GameEntry
{
    int id = 0;
    wxString name;
};
