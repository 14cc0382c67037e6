// Colouring stretches of a multi-line text control. Through the toolkit's own styling
// every stretch costs a walk over all the pieces a paragraph is already cut into, so a
// line with a colour every few characters costs time that grows with the square of its
// colour changes.
#pragma once

#include <vector>

#include <wx/colour.h>

class wxTextCtrl;

struct ColouredStretch
{
    long from;
    long to;
    wxColour colour;
};

// Gives each stretch its text colour. The stretches follow each other without gaps
// over a paragraph whose text all has one style, as an append leaves it.
void ColourStretches(wxTextCtrl& view, const std::vector<ColouredStretch>& stretches);
