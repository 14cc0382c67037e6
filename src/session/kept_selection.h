// The program's own changes to a list the user selects in. Whatever the user had
// selected stays selected and nothing else becomes so: wxGTK's list moves its keyboard
// cursor off a deleted row onto a neighbour and selects that one alone, which would
// send the next whisper or user command to someone the user never chose.
#pragma once

class wxChoice;
class wxListBox;
class wxString;

void AppendKeepingSelection(wxListBox& list, const wxString& item);
void DeleteKeepingSelection(wxListBox& list, unsigned index);

void AppendKeepingSelection(wxChoice& choice, const wxString& item);
void DeleteKeepingSelection(wxChoice& choice, unsigned index);
