#pragma once

#include "base/job.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class ImageFileList;
class Prompter;
class SlideshowDocument;
class StatusLine;

// Display-size copies of a slideshow's pictures: visitors get a thumbnail and
// a picture the size the page shows, not the camera's original, which stays
// untouched beside them and is what "open the original" links to. The copies
// live in the folder kDisplayCopiesFolder of the slideshow; its name holds
// "_jas", so the upload never takes its files for obsolete images.

inline constexpr const char* kDisplayCopiesFolder = "_jas_img";
// Records what each copy was made from (size and time of the original, the
// boxes), so a save remakes only what changed.
inline constexpr const char* kDisplayCopiesManifest = "_jas_img.txt";
// The sizes of every copy, read by the page's script.
inline constexpr const char* kDisplayCopiesScript = "_jas_img.js";

// One picture to make copies of. The boxes are in pixels; a copy fits its box
// and is never larger than the original.
struct DisplayCopyJob
{
    QString source;    // the original
    QString thumbPath; // the thumbnail, fitting thumbBox
    QString smallPath; // the picture, fitting displayBox
    QString largePath; // the picture for sharp screens, fitting twice displayBox
    // The same three as WebP, made from the same decode; empty when the
    // maker is not to make them.
    QString thumbWebpPath;
    QString smallWebpPath;
    QString largeWebpPath;
    QSize thumbBox;
    QSize displayBox;
};

struct DisplayCopyOutcome
{
    bool ok = false;
    QString reason; // why not, when !ok
    QSize original; // upright, as the copies show it
    QSize thumb;
    QSize small;
    QSize large;       // empty: the original is no larger than displayBox, so no large copy
    bool webp = false; // the WebP copies were made too
};

// Decodes, scales and writes the copies of one picture. Called from worker
// threads, several at once: implementations keep no shared mutable state.
// Pelmark's own lives in the window library (images/guidisplaycopies), since
// decoding pictures needs QtGui.
class DisplayCopyMaker : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;
    virtual DisplayCopyOutcome make(const DisplayCopyJob& job) const = 0;
    // Whether make() writes WebP copies when a job asks for them.
    virtual bool makesWebp() const { return false; }
};

// The maker of a run belongs to its status line: the programs attach theirs
// at start (it then lives and dies with the line, as its child; the copies
// report their progress there); tests attach one only where they want
// copies. Null when none is attached: saves then make no copies.
void DisplayCopyMaker_Attach(StatusLine& status, DisplayCopyMaker* maker);
const DisplayCopyMaker* DisplayCopyMaker_Of(const StatusLine& status);

// Making the copies of several pictures, as a job (base/job.h): the maker and
// the pictures are its input, the outcomes, in the pictures' order, its
// result. The pictures are made on a pool of threads; the status counts them
// (" Making display copies: 2 of 9 pictures..."). A cancel leaves the
// pictures not yet begun without copies.
class DisplayCopiesJob final : public Job
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayCopiesJob)

  public:
    using Job::Job;
    ~DisplayCopiesJob() override;

    // The maker must outlive the run. False, and nothing started, while a
    // run is going.
    bool start(const DisplayCopyMaker& maker, QList<DisplayCopyJob> pictures);
    // The last run's outcomes (valid after finished).
    const QList<DisplayCopyOutcome>& outcomes() const { return m_outcomes; }

  signals:
    void finished(int made);

  private:
    QList<DisplayCopyOutcome> m_outcomes;
};

// What the copies of the loaded slideshow work with.
struct DisplayCopyServices
{
    SlideshowDocument& document;
    // The image file list, whose held reading of the slideshow's folder is
    // taken instead of reading the folder again.
    const ImageFileList& files;
    StatusLine& status; // holds the maker
    Prompter& prompter;
    // The address on the web of the slideshow's folder, for the shared
    // links; empty (or none): the page works it out on the server.
    std::function<QString()> siteAddress;
    // Shown the copies job of an update before it starts, to follow or
    // cancel it; none: it just runs.
    std::function<void(DisplayCopiesJob&)> watch;
};

struct DisplayCopiesResult
{
    bool ok = true;
    QString reason;     // one line per picture that failed
    int made = 0;       // pictures whose copies were (re)made
    int kept = 0;       // pictures whose copies were up to date
    int removed = 0;    // copies of pictures no longer in the slideshow
    QStringList failed; // names of the pictures without copies
};

// The boxes for the current layout: the thumbnail twice the width the column
// style sheet gives thumbnails (its "#thumbnails img" rule), the picture the
// legend width by the largest image size.
QSize DisplayCopies_ThumbBox(const SlideshowDocument& document);
QSize DisplayCopies_DisplayBox(const SlideshowDocument& document);

// The copy names of an original: t_, m_ and l_ before its name, ".jpg" after
// it unless it is a JPEG already.
QString DisplayCopy_Name(const QString& original, QChar kind);
// The WebP copy beside it: the kind, "_", the original's name and ".webp"
// (the whole name, so "a.jpg" and "a.png" never share one).
QString DisplayCopy_WebpName(const QString& original, QChar kind);

// Brings the copies folder of the loaded slideshow up to date with the
// pictures named (the Java file list's files that are in the folder): makes
// what is missing or out of date on a pool of threads while the window stays
// alive and the status line counts, removes the copies of pictures no longer
// listed, and writes the manifest and the script of sizes. The update waits
// for the pictures on their job (DisplayCopiesJob), without running the event
// loop: nothing the user does can start another command in the middle.
// Without a maker (DisplayCopyMaker_Of) nothing is done and ok stays true.
[[nodiscard]] DisplayCopiesResult DisplayCopies_Update(const DisplayCopyServices& with,
                                                       const QStringList& names);

// The page text with its picture line (the line holding <img id="slide")
// showing the first picture from its copies: width, height, srcset, sizes,
// high fetch priority and its legend as alt text, so the browser fetches it
// before any script runs. The page comes back unchanged when it has no such
// line or does not load the script of sizes.
QString DisplayCopies_PagePicture(const SlideshowDocument& document, const QString& page,
                                  const QString& firstName);

// A legend in stored form as plain text for alt attributes: tags dropped,
// line breaks as blanks, the FileInfo suffix cut; the file name when the
// legend is the default one.
QString Legend_AltText(const QString& legend, const QString& fileName);

// The names, as on disk, of the Java file list's pictures that are in the
// slideshow's folder, in list order.
QStringList DisplayCopies_SlideshowNames(const SlideshowDocument& document, const ImageFileList& files);

// The page text with its meta description (the line holding <meta
// name="description") made of the page title and the subtitle as plain text,
// and the page heading (<div id="pagetitle">) holding the title. A page
// without the description line (made before) is left as it is.
QString Page_FillDescription(const QString& page);

// The page text with what a shared link shows (Open Graph and Twitter card,
// after the description on its line) and its canonical address. siteAddress
// is the slideshow folder's address on the web ("https://example.org/
// slideshow/alps/") when known; otherwise the page works it out on the
// server when it is visited. A page without the description line stays as
// it is.
QString Page_FillSharing(const SlideshowDocument& document, const QString& page, const QString& firstName,
                         const QString& siteAddress);

// The page text with the list for visitors without JavaScript (the line
// holding <ul id="pictures">): every picture's thumbnail linking to its
// display copy (or to the original where there is none), its legend as
// text. A page without that line stays as it is.
QString Page_FillPictureList(const SlideshowDocument& document, const QString& page,
                             const QStringList& names);

struct DisplayCopiesSave
{
    DisplayCopiesResult result;
    QString page;
};
// The copies step of a save, before the system files are written: brings the
// copies up to date and gives back the page text to write (description,
// heading and picture line filled in). Without a maker attached (tests of
// other parts) the page stays exactly as it is. A failure leaves the page as
// it was and is told to the user after the system files are saved; it never
// stops the save.
[[nodiscard]] DisplayCopiesSave DisplayCopies_Save(const DisplayCopyServices& with, const QString& page);
// The page as a save writes it (description and first picture filled in
// from the copies there are), without making copies: for the preview.
QString DisplayCopies_Page(const DisplayCopyServices& with, const QString& page);
// Tells the user which pictures have no copies, when some failed.
void DisplayCopies_Report(const DisplayCopyServices& with, const DisplayCopiesResult& result);
