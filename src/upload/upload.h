#pragma once

#include "base/prompter.h"
#include "upload/ftpclient.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

// The upload of a slideshow to its website. Visitors must never see a half
// published slideshow, so what the page needs goes first: the images of the
// Java file list that the server lacks or holds changed, the display copies
// and their script, the eleven layout files (those that changed since they
// were sent), over several connections at once; the page and its script go
// last, over one, each sent under a temporary name and renamed into place
// once whole, after every file they need has arrived. When a
// file the page needs could not be sent, the old page stays published. Only
// then are obsolete images deleted (after the user saw their list). The run
// works on a copy of everything it needs (UploadJobInput), so it can run off
// the window thread; it reaches the user through an UploadReporter.

// How the pictures' originals go to the server (the setting UploadOriginals).
enum class UploadOriginals
{
    WithoutLocation, // the original with its location data removed (the default)
    AsIs,            // the original as it is
    CopiesOnly,      // no original where the display copies can stand in for it
};
UploadOriginals UploadOriginals_Parse(const QString& text);
QString UploadOriginals_Name(UploadOriginals originals);

struct UploadJobInput
{
    FtpLogin login;
    QString remoteFolder;    // WebServerFolder: relative to the login folder, ending in "/"
    QString slideshowFolder; // the local slideshow folder
    QString cssFolder;       // the program folder's css folder (index.txt)
    QStringList javaList;    // the image names in slideshow order
    double pause = 2;        // seconds each status stays before the next step (UploadStatusPause)
    UploadOriginals originals = UploadOriginals::WithoutLocation;
    // The record of what was published there (PublishRecord::pathFor); empty: none kept.
    QString recordPath;
    // Set by another thread to stop the run between files and abort a transfer.
    const std::atomic<bool>* cancel = nullptr;
    // Logins again after a lost connection, each after a longer pause (1, 2, 4… s).
    int retries = 3;
    // How many connections send the pictures, display copies and layout files
    // at once (1 to 8); the page and its script always go over one, last. The
    // window and pelmark-cli pass the setting UploadConnections.
    int connections = 1;
};

struct UploadResult
{
    // System and layout files in place on the server as they are here: sent
    // now, or found there as they were sent before (publish record and listing).
    int SystemFiles = 0;
    int LayoutFiles = 0;
    int SystemUpToDate = 0;     // of SystemFiles, those already up to date (not sent)
    int LayoutUpToDate = 0;     // of LayoutFiles, those already up to date (not sent)
    QString UploadedImages;     // TAB name CR LF per image sent, or the "None" line
    QString DeletedImages;      // the same for deleted images; empty when deletion was declined
    int NewImages = 0;          // images the server did not have
    int ChangedImages = 0;      // images the server had in another size
    int DisplayCopies = 0;      // display copies sent (new or changed)
    QStringList Failed;         // remote names of the transfers that failed
    QString Reason;             // why the run broke off (result 0)
    bool PagePublished = false; // the page and its script are in place
    QString PageWithheld;       // why the old page stays published
    bool Cancelled = false;     // the user stopped the run
    QStringList Sent;           // every file sent, as named below the slideshow folder
    int UpToDate = 0;           // images and display copies the server already held
    int LocationRemoved = 0;    // originals sent without their location data
    QStringList Refused;        // files that cannot be sent, each with the reason
    // How the login went: whether it used TLS, and, when it failed, why
    // (a certificate to trust, encryption gone from a host that offered it).
    bool TlsUsed = false;
    bool PasswordInClear = false;
    FtpResult Login;
};

// What the upload tells the user and asks. Implemented by the window's
// threaded job (status lines and questions marshalled to the window thread)
// and by the synchronous reporter of pelmark-cli and the tests. The run calls
// it from the thread it runs on only, however many connections send files.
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
    void status(const QString& text) override
    {
        lastStatus = text;
        statuses << text;
    }
    void progress(int percent) override { lastProgress = percent; }
    Prompter::Answer ask(Prompter::Icon icon, Prompter::Buttons buttons, int defaultButton,
                         const QString& title, const QString& text) override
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

// How a login went, for the window and the command line to act on.
struct ConnectionCheck
{
    FtpResult login;
    bool tlsUsed = false;
    bool passwordInClear = false; // the server offered no encryption
};
// Logs in with login and out again. True when the login succeeded.
bool Internet_CheckConnection(const FtpLogin& login, double pause, UploadReporter& reporter,
                              ConnectionCheck* check = nullptr);
// The question or warning a failed login calls for, when it stopped before
// the password was sent: an untrusted or changed certificate, or encryption
// gone from a host that offered it. Title and text of the message; empty
// title when the failure is of another kind.
struct LoginQuestion
{
    QString title;
    QString text;
};
LoginQuestion Login_Question(const FtpLogin& login, const FtpResult& failed);
// The whole upload. The number of system and layout files in place (sent or
// already up to date), or 0 when the run broke off (result.Reason says why).
int Slideshow_Upload(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result);

// What an upload would do, without sending anything; the run makes the same
// plan from the same listings, so the two never disagree.
struct UploadPlan
{
    QStringList send;      // images the server lacks
    QStringList replace;   // images the server holds changed
    QStringList copies;    // display copies (and their script) to send
    QStringList pageFiles; // layout and page files to send (those changed or missing there)
    QStringList remove;    // obsolete images the upload would offer to delete
    QStringList refused;   // files that cannot be sent, each with the reason
    int upToDate = 0;      // images and copies the server holds as they are here
    qint64 bytes = 0;      // bytes of the files to send, layout and page included
    bool folderMissing = false;
    // The bytes each image and display copy of the lists above would send,
    // by the name the lists give it.
    QHash<QString, qint64> sizes;
};
[[nodiscard]] FtpResult Upload_Plan(const UploadJobInput& input, UploadPlan& plan);

// The temporary name a file travels under before it is renamed into place;
// it holds "_jas", so no listing ever takes it for an image.
QString UploadTemp_Name(const QString& name);

// The " UPLOAD RESULT !" text.
QString UploadResult_Text(const UploadResult& result);
// "reason - Close upload form and try again with valid upload parameters..."
QString UploadError_Text(const QString& reason);
