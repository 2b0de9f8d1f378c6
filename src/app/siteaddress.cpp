#include "app/siteaddress.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "upload/ftpdata.h"

#include <QUrl>

namespace {

// The settings are looked up for the page, not for an upload: whatever the
// lookup would ask or tell goes unanswered.
class QuietPrompter final : public Prompter
{
  public:
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void wait(double) override {}
};

} // namespace

QString SiteAddress_FromFtpData(const AppState& app)
{
    if (app.ss.SlideshowFolder.isEmpty() || FtpData_WebServerFolder(app.ss.SlideshowFolder).isEmpty())
        return {};
    QuietPrompter quiet;
    AppState scratch(quiet);
    scratch.ProgramFolder = app.ProgramFolder;
    // Read only: a save must never take the user's edits of the FTP settings
    // (the viewing copy) nor change a file's permissions on the way.
    QString text;
    if (FtpData_ReadText(scratch, text) != FtpDataLoad::Loaded ||
        !FtpData_SelectUser(scratch, text, app.ss.SlideshowFolder))
        return {};
    QString site = scratch.UploadSettings.WebSiteURL.trimmed();
    const QString folder = scratch.UploadSettings.WebServerFolder;
    // A record that did not match reads "Not available"; an address holds a
    // dot and no blank.
    if (site.isEmpty() || !site.contains(u'.') || site.contains(u' ') || !folder.endsWith(u'/'))
        return {};
    if (!site.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
        !site.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        site.prepend(QStringLiteral("https://"));
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u'/' + QString::fromUtf8(QUrl::toPercentEncoding(folder, "/"));
}
