// The window icon "A". Windows keeps it as an icon resource; here it is compiled in.
#pragma once

#include <wx/icon.h>

wxIcon LoadWindowIcon();
