// The settings file "vexo.ini" and the language configuration.
//
// Both configurations are built from streams, so the toolkit never writes them back
// on its own: "vexo.ini" is saved exactly once, when the main window is destroyed,
// and a language file is never written at all.
#include <limits>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/settings_file.h"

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
    bool firstStart = false;
    if (!wxFileExists(kSettingsFileName))
    {
        wxFile created;
        created.Create(kSettingsFileName, true);
        created.Close();
        firstStart = true;
    }

    m_config = ReadConfigFile(kSettingsFileName);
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
    if (m_config == nullptr)
        return;
    wxFileOutputStream stream(kSettingsFileName);
    if (stream.IsOk())
        m_config->Save(stream, wxConvUTF8);
}

wxString MainFrame::Tr(const wxString& key, const wxString& fallback) const
{
    return m_language->Read(key, fallback);
}
