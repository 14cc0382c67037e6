// Name completion in the input line, driven the way wxGTK reports typing: each key
// replaces the selection (or goes in at the caret), the caret lands after it, and one
// text event follows. WriteText would report the caret before the new text instead.
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "support/test_support.h"

namespace
{
// Fires the single wxEVT_TEXT that wxGTK sends after a key, under the control's own id; the chat
// view's id is used the same way in AChangeOfAnyControlCompletesTheInputLine.
void SendTextEvent(wxTextCtrl* control)
{
    SendCommandEvent(control, wxEVT_TEXT, control->GetId());
}

// Replaces the range [from, to) with the typed text; with no selection from equals to, so the text
// goes in at the caret. For example, with "Alan\"" selected from 8 to 13 in "/WHOIS \"Alan\"",
// typing "a" leaves "/WHOIS \"a" with the caret at 9. ChangeValue raises no event, so
// SendTextEvent is the only notification.
void ReplaceSelectionAndNotify(wxTextCtrl* input, const wxString& typed)
{
    long from = 0, to = 0;
    input->GetSelection(&from, &to);
    wxString text = input->GetValue();
    text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), typed);
    input->ChangeValue(text);
    input->SetInsertionPoint(from + static_cast<long>(typed.length()));
    SendTextEvent(input);
}

// One replace-and-notify per character, so completion runs after every key and the next key
// overwrites the proposal it selected.
void Type(wxTextCtrl* input, const wxString& keys)
{
    for (const wxUniChar key : keys)
        ReplaceSelectionAndNotify(input, wxString(key));
}

// A whole line arriving in one change, as a paste into the empty line does.
void Paste(wxTextCtrl* input, const wxString& line)
{
    // Selecting everything first makes the whole line the replaced range, so the pasted text
    // arrives in a single text event.
    input->SelectAll();
    ReplaceSelectionAndNotify(input, line);
}

// A bare caret is widened one character to the left so the replace deletes it; an existing
// selection is deleted as it is. At position 0 nothing is removed, but the event still fires.
void Backspace(wxTextCtrl* input)
{
    long from = 0, to = 0;
    input->GetSelection(&from, &to);
    if (from == to && from > 0)
        input->SetSelection(from - 1, to);
    ReplaceSelectionAndNotify(input, wxString());
}

class CompletionTest : public FrameTest
{
protected:
    // The controls are looked up only after OpenFrame, and the pointers live only as long as that
    // frame.
    void SetUp() override
    {
        FrameTest::SetUp();
        OpenFrame();
        input = MainFrameProbe::InputLine(*frame);
        users = MainFrameProbe::UserList(*frame);
    }

    // Later entries count as newer: with {"alice", "Alan"}, the head "a" is completed to "Alan".
    void SetRecentNames(std::initializer_list<const char*> names)
    {
        MainFrameProbe::RecentNames(*frame) = Strings(names);
    }

    // The proposal is selected up to the end of the line; the typed head is not.
    void ExpectLine(const wxString& text, const wxString& selected)
    {
        EXPECT_EQ(text, input->GetValue());
        EXPECT_EQ(selected, input->GetStringSelection());
        long from = 0, to = 0;
        input->GetSelection(&from, &to);
        // The selection must reach the end of the line, and Completing must be false again, so the
        // handler has finished.
        EXPECT_EQ(input->GetLastPosition(), to);
        EXPECT_FALSE(MainFrameProbe::Completing(*frame));
    }

    wxTextCtrl* input = nullptr;
    wxListBox* users = nullptr;
};
} // namespace

TEST_F(CompletionTest, BlankAfterMsgProposesTheOneSelectedUserOrCloses)
{
    const struct
    {
        std::vector<const char*> selected;
        std::initializer_list<const char*> recent;
        const char* line;
        const char* proposal;
    } cases[] = {
        {{"bob"}, {"dora"}, "/msg \"bob\" ", "bob\" "},
        {{}, {}, "/msg \"\" ", "\" "},
        {{"bob", "carl"}, {"dora"}, "/msg \"dora\" ", "dora\" "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Rebuilt for each row so that a selection from the earlier row does not carry over. With
        // two users selected, the proposal falls back to the recent name.
        frame->ResetLists();
        for (const char* name : {"bob", "carl"})
            frame->AddUserToLists(name);
        for (const char* name : c.selected)
            users->SetSelection(users->FindString(name));
        SetRecentNames(c.recent);
        input->Clear();

        Type(input, "/msg ");
        ExpectLine(c.line, c.proposal);
        // PreviousInput keeps the line as typed, without the proposal.
        EXPECT_EQ("/msg ", MainFrameProbe::PreviousInput(*frame));
    }
}

TEST_F(CompletionTest, TypingOverTheProposalKeepsTheNewestMatchingName)
{
    SetRecentNames({"alice", "Alan"});
    Type(input, "/WHOIS ");
    ExpectLine("/WHOIS \"Alan\"", "Alan\"");
    Type(input, "a");
    ExpectLine("/WHOIS \"Alan\"", "lan\"");
    Type(input, "L");
    ExpectLine("/WHOIS \"Alan\"", "an\"");
    // The typed letters give way to the name as stored.
    Type(input, "I");
    ExpectLine("/WHOIS \"alice\"", "ce\"");
    // The value shows the stored spelling, while PreviousInput keeps the letters as typed, quote
    // included.
    EXPECT_EQ("/WHOIS \"AlI", MainFrameProbe::PreviousInput(*frame));

    input->Clear();
    // An ignored name is no longer proposed, so "alice" becomes the newest match even for an empty
    // head.
    frame->IgnoreUser("Alan");
    Type(input, "/whois ");
    ExpectLine("/whois \"alice\"", "alice\"");
    Type(input, "al");
    ExpectLine("/whois \"alice\"", "ice\"");
}

TEST_F(CompletionTest, InsertedQuoteMakesTheFirstBackspaceCompleteOnceMore)
{
    SetRecentNames({"alice", "Alan"});
    Paste(input, "/whois al");
    ExpectLine("/whois \"Alan\"", "an\"");
    EXPECT_EQ("/whois al", MainFrameProbe::PreviousInput(*frame));

    // The proposal wrote the stored spelling over the typed letters.
    Backspace(input);
    // The paste left "/whois al" (9 characters) as the previous input, so "/whois \"Al" (10
    // characters, after the quote went in) counts as grown and is completed again.
    ExpectLine("/whois \"Alan\"", "an\"");
    EXPECT_EQ("/whois \"Al", MainFrameProbe::PreviousInput(*frame));
    Backspace(input);
    // Now the line is the same length as the previous input, so nothing is proposed.
    ExpectLine("/whois \"Al", "");
    EXPECT_EQ("/whois \"Al", MainFrameProbe::PreviousInput(*frame));
}

TEST_F(CompletionTest, MessageAfterAClosedNameStaysAsTyped)
{
    SetRecentNames({"bob", "bobby"});
    Type(input, "/msg ");
    ExpectLine("/msg \"bobby\" ", "bobby\" ");
    // Moving the caret to the end collapses the selection, so "hi" goes after the closed name
    // instead of replacing it.
    input->SetInsertionPointEnd();
    Type(input, "hi");
    ExpectLine("/msg \"bobby\" hi", "");
}

TEST_F(CompletionTest, NoCompletionUnlessTheLineGrewWithTheCaretAtTheEnd)
{
    SetRecentNames({"bob"});
    {
        SCOPED_TRACE("caret inside the line");
        input->ChangeValue("/beep x");
        // The caret is not at the end, so the frame only records the line.
        input->SetInsertionPoint(3);
        SendTextEvent(input);
        EXPECT_EQ("/beep x", input->GetValue());
        EXPECT_EQ("/beep x", MainFrameProbe::PreviousInput(*frame));
    }
    {
        SCOPED_TRACE("text selected");
        input->ChangeValue("/beep xy");
        input->SetSelection(0, 2);
        SendTextEvent(input);
        EXPECT_EQ("/beep xy", input->GetValue());
        EXPECT_EQ("/beep xy", MainFrameProbe::PreviousInput(*frame));
    }
    {
        SCOPED_TRACE("line not longer than the last one seen");
        // Same length as "/beep xy", the line seen before it, so the line has not grown.
        input->ChangeValue("/beep ab");
        input->SetInsertionPointEnd();
        SendTextEvent(input);
        EXPECT_EQ("/beep ab", input->GetValue());
        EXPECT_EQ("/beep ab", MainFrameProbe::PreviousInput(*frame));
    }
    EXPECT_FALSE(MainFrameProbe::Completing(*frame));
}

TEST_F(CompletionTest, AChangeOfAnyControlCompletesTheInputLine)
{
    SetRecentNames({"bob"});
    wxTextCtrl* chat = MainFrameProbe::ChatView(*frame);
    input->ChangeValue("/slap ");
    input->SetInsertionPointEnd();
    // The event comes from the chat view, yet only the input line changes.
    SendTextEvent(chat);
    ExpectLine("/slap \"bob\"", "bob\"");
    EXPECT_EQ("", chat->GetValue());
}

TEST_F(CompletionTest, RecentNamesMoveToTheNewestEndOnlyForAReason)
{
    wxArrayString& recent = MainFrameProbe::RecentNames(*frame);
    SetRecentNames({"me", "bob", "carl", "dora"});
    MainFrameProbe::UserName(*frame) = "me";
    frame->IgnoreUser("carl");

    // Per these checks, a name is moved to the end when the flag is true, when it is ignored, or
    // when it is the own name. A leading '^' is dropped, a "#" name is not added, and an unknown
    // name is appended.
    frame->NoteRecentName("bob", false);
    EXPECT_EQ("me,bob,carl,dora", wxJoin(recent, ','));
    frame->NoteRecentName("^bob", true);
    EXPECT_EQ("me,carl,dora,bob", wxJoin(recent, ','));
    frame->NoteRecentName("carl", false);
    EXPECT_EQ("me,dora,bob,carl", wxJoin(recent, ','));
    frame->NoteRecentName("me", false);
    EXPECT_EQ("me", recent.Last());
    frame->NoteRecentName("#lobby", true);
    frame->NoteRecentName("^carol", false);
    EXPECT_EQ("dora,bob,carl,me,carol", wxJoin(recent, ','));
}

// Checks the emulation above against the keys a user really presses.
TEST_F(CompletionTest, RealKeystrokesCompleteAndBackspaceKeepsTheTypedName)
{
    SetRecentNames({"alice", "Alan"});
    frame->Raise();
    input->SetFocus();
    // Keys go where the focus is; whether the display delivers them is checked below.
    WaitFor([&] { return wxWindow::FindFocus() == input; }, 3000);
    wxUIActionSimulator keyboard;
    keyboard.Char('/');
    if (!WaitFor([&] { return input->GetValue() == "/"; }, 3000))
        SKIP_UNLESS_UNDER_CTEST("the display does not deliver simulated keys to the input line");

    keyboard.Text("whois a");
    ASSERT_TRUE(WaitFor([&] { return input->GetStringSelection() == "lan\""; }, 5000))
        << input->GetValue();
    ExpectLine("/whois \"Alan\"", "lan\"");
    // The real key deletes the selection "lan\"". "/whois \"A" is then no longer than the "/whois
    // \"a" typed before it, so nothing is proposed.
    keyboard.Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([&] { return input->GetValue() == "/whois \"A"; }, 5000))
        << input->GetValue();
    // Lets any queued handler run before checking that no proposal came back.
    ASSERT_TRUE(WaitForQueuedWork());
    ExpectLine("/whois \"A", "");
}
