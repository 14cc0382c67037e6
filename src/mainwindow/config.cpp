// The settings file "vexo.ini" and the language configuration.
//
// Both configurations are built from what their files held at start, so nothing is
// written back on its own: "vexo.ini" is saved exactly once, when the main window is
// destroyed, and a language file is never written at all. "vexo.ini" is the user's
// data: a file that exists but could not be read whole as UTF-8 is never written over.
#include <limits>
#include <string>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/settings_file.h"
#include "settings/settings_store.h"
#include "platform/whole_file.h"

namespace
{
wxFileConfig* ReadConfigFile(const wxString& path)
{
    wxFileInputStream stream(path);
    wxStringInputStream nothing(wxString{});
    // A file that cannot be read gives an empty configuration and every default.
    wxFileConfig* config = new wxFileConfig(stream.IsOk() ? static_cast<wxInputStream&>(stream) : nothing, wxConvUTF8);
    // Reads with a default must never create the key they ask for.
    config->SetRecordDefaults(false);
    config->SetExpandEnvVars(false);
    return config;
}
} // namespace

int ReadWholeNumber(const wxConfigBase& config, const wxString& key, int fallback)
{
    long number = 0;
    if (!config.Read(key, &number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(number);
}

wxConfigBase* OpenLanguageFile(const wxString& path)
{
    return ReadConfigFile(path);
}

bool MainFrame::OpenConfigurations()
{
    // A directory of that name also makes a first start, but only where nothing at all
    // exists is a file created (opening a FIFO to create it would block for good).
    const bool firstStart = !wxFileExists(kSettingsFileName);
    std::string bytes;
    const FileRead read = ReadOrCreateWholeFile(kSettingsFileName, bytes);

    m_config = new SettingsStore;
    m_keepSettingsFile = read == FileRead::Unreadable;
    if (read == FileRead::Read && !m_config->ParseUtf8(bytes, kSettingsFileName))
    {
        // The toolkit's own words for a file it cannot decode.
        wxLogError(_("Failed to read config options."));
        m_keepSettingsFile = true;
    }
    m_language = m_config;

    if (m_config->Exists("languagefile"))
    {
        const wxString path = m_config->Read("languagefile", wxString());
        if (wxFileExists(path))
            m_language = OpenLanguageFile(path);
    }
    return firstStart;
}

void MainFrame::SaveConfiguration()
{
    if (m_config == nullptr || m_keepSettingsFile)
        return;
    ReplaceWholeFile(kSettingsFileName, m_config->SaveUtf8());
}

wxString MainFrame::Tr(const wxString& key, const wxString& fallback) const
{
    return m_language->Read(key, fallback);
}
