// The colour functions that need the toolkit's wxColour (GUI library).
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include "text/colour.h"

// The colour's own alpha is ignored: every value made here has full intensity.
ColourValue ColourToValue(const wxColour& colour);

// Opaque colours with the shown colour (intensity applied).
wxColour ColourValueToColour(ColourValue value);
wxColour ColourCodeToColour(const wxString& code);

wxColour ChatBackgroundColour();
