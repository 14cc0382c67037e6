/*
 * Builds the window icon from the compiled-in XPM image kIconA.
 */
#include "platform/icon.h"

#include "platform/icon_a.xpm"

wxIcon LoadWindowIcon()
{
    return wxIcon(kIconA);
}
