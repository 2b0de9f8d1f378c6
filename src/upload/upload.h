#pragma once

#include "base/prompter.h"
#include "upload/ftpclient.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The upload of a slideshow to its website: the three system files, the images
// of the Java file list that the server lacks or holds in another size, the
// deletion of obsolete images (after three questions) and the eleven layout
// files. The run works on a copy of everything it needs (UploadJobInput), so it
// can run off the window thread; it reaches the user through an UploadReporter.

struct UploadJobInput
{
    FtpLogin login;
    QString remoteFolder;    // WebServerFolder: relative to the login folder, ending in "/"
    QString slideshowFolder; // the local slideshow folder
    QString cssFolder;       // the program folder's css folder (index.txt)
    QStringList javaList;    // the image names in slideshow order
    double pause = 2;        // seconds each status stays before the next step (UploadStatusPause)
};

struct UploadResult
{
    int SystemFiles = 0;    // system files sent
    int LayoutFiles = 0;    // layout files sent
    QString UploadedImages; // TAB name CR LF per image sent, or the "None" line
    QString DeletedImages;  // the same for deleted images; empty when deletion was declined
    int NewImages = 0;      // images the server did not have
    int ChangedImages = 0;  // images the server had in another size
    int DisplayCopies = 0;  // display copies sent (new or changed)
    QStringList Failed;     // remote names of the transfers that failed
    QString Reason;         // why the run broke off (result 0)
};

// What the upload tells the user and asks. Implemented by the window's
// threaded job (status lines and questions marshalled to the window thread)
// and by the synchronous reporter of pelmark-cli and the tests.
class UploadReporter
{
public:
    virtual ~UploadReporter() = default;
    virtual void status(const QString& text) = 0;
    virtual void progress(int percent) = 0;
    virtual Prompter::Answer ask(Prompter::Icon icon, Prompter::Buttons buttons, int defaultButton,
                                 const QString& title, const QString& text) = 0;
    virtual void wait(double seconds) = 0;
};

// Reports through a Prompter and a status callback, on the caller's thread.
class PrompterReporter final : public UploadReporter
{
public:
    explicit PrompterReporter(Prompter& prompter) : m_prompter(prompter) {}
    void status(const QString& text) override { lastStatus = text; statuses << text; }
    void progress(int percent) override { lastProgress = percent; }
    Prompter::Answer ask(Prompter::Icon icon, Prompter::Buttons buttons, int defaultButton, const QString& title,
                         const QString& text) override
    {
        return m_prompter.message(icon, buttons, defaultButton, title, text);
    }
    void wait(double seconds) override { m_prompter.wait(seconds); }

    QString lastStatus;
    QStringList statuses;
    int lastProgress = 0;

private:
    Prompter& m_prompter;
};

// The names of the remote slideshow folder that the upload compares with the
// Java file list: files only, without "_jas" or "htm" in their names (letter
// case ignored) and without "_layout". Sizes as the server reported them.
struct RemoteFileList
{
    QStringList names;
    QHash<QString, qint64> sizes;
};

// Logs in with login and out again. True when the login succeeded.
bool Internet_CheckConnection(const FtpLogin& login, double pause, UploadReporter& reporter);
// Lists the client's current folder into list; the number of names.
int WebsiteFiles_List(FtpClient& ftp, double pause, UploadReporter& reporter, RemoteFileList& list);
// The whole upload. The number of system and layout files sent, or 0 when the
// run broke off (result.Reason says why).
int Slideshow_Upload(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result);

// What an upload would do, without sending anything.
struct UploadPlan
{
    QStringList send;    // images the server lacks
    QStringList replace; // images the server holds in another size
    QStringList remove;  // obsolete images the upload would offer to delete
    bool folderMissing = false;
};
[[nodiscard]] FtpResult Upload_Plan(const UploadJobInput& input, UploadPlan& plan);

// The " UPLOAD RESULT !" text.
QString UploadResult_Text(const UploadResult& result);
// "reason - Close upload form and try again with valid upload parameters..."
QString UploadError_Text(const QString& reason);
