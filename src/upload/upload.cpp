#include "upload/upload.h"

#include "platform/fileops.h"
#include "platform/textfile.h"
#include "slideshow/displaycopies.h"
#include "upload/ftpdata.h"
#include "upload/jpegmeta.h"
#include "upload/publishrecord.h"
#include "upload/sshhosts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");
const QString kTempPrefix = QStringLiteral("_jas_part_");
const QString kCopiesFolder = QString::fromLatin1(kDisplayCopiesFolder) + u'/';
const QString kLayoutFolder = QStringLiteral("_layout/");

QString Line_Of(const QString& name) { return kTab + name + kCrLf; }

bool RemoteName_IsCompared(const FtpEntry& e)
{
    if (e.isFolder)
        return false;
    const QString& n = e.name;
    return !n.contains(QLatin1String("_jas"), Qt::CaseInsensitive) &&
           !n.contains(QLatin1String("htm"), Qt::CaseInsensitive) && n != QLatin1String("_layout");
}

QString Local_Path(const QString& folder, const QString& name) { return Folder_EntryPath(folder, name); }


int Percent(double value) { return std::min(100, std::max(0, int(value))); }

QStringList LayoutFiles()
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("jas_%1-col.css").arg(i);
    names << QStringLiteral("background_gradient.jpg") << QStringLiteral("fonts.css") << QStringLiteral("ie.css");
    return names;
}

bool Name_IsJpeg(const QString& name)
{
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// The display copies of the picture name as the page names them: "t_", "m_"
// and "l_" before the name, ".jpg" after a name that is no JPEG's. Whatever
// else the copies folder holds for name ("m_NAME.webp") starts the same way.
bool Copy_BelongsTo(const QString& copy, const QString& name)
{
    if (copy.size() < 3 || copy.at(1) != u'_')
        return false;
    const QString rest = copy.mid(2);
    return rest == name || rest.startsWith(name + u'.');
}

// A file of the slideshow that leads out of its folder through a link is
// never read for the server (it may be anything of the user's).
bool Path_LeadsOut(const QString& path, const QString& slideshowFolder)
{
    return !Path_IsInside(path, slideshowFolder);
}

// One file the run sends, with where it goes.
struct Item
{
    enum Kind { Image, Copy, Layout, System };
    Kind kind = Image;
    QString local;
    QString folder; // below the slideshow's remote folder: "", "_jas_img/" or "_layout/"
    QString name;   // the remote name
    bool exists = false;    // the server holds a file of that name (sent under a temporary name)
    bool strip = false;     // sent without location data
    bool alwaysTemp = false;
    PublishedFile now;      // what is sent, once known
    QString key() const { return folder + name; }
};

// The bytes that go to the server for item: the file, without its location
// data where the item says so. False, with the reason, when it cannot be read.
bool Content_Read(const Item& item, QByteArray& bytes, bool* stripped, QString* error)
{
    QFile file(item.local);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    *stripped = item.strip && Jpeg_RemoveLocation(bytes);
    return true;
}

PublishedFile Fingerprint_Of(const Item& item, const QByteArray& bytes)
{
    const QFileInfo info(item.local);
    PublishedFile p;
    p.size = bytes.size();
    p.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    p.localSize = info.size();
    p.localTime = info.lastModified().toMSecsSinceEpoch();
    p.mode = item.strip ? QStringLiteral("without-location") : QStringLiteral("as-is");
    return p;
}

// The files of one remote folder, by name, with their sizes (-1 unknown).
struct RemoteFolder
{
    bool exists = false;
    QList<FtpEntry> entries;
    QHash<QString, qint64> sizes; // files only, where the server said
    bool has(const QString& name) const { return sizes.contains(name); }
};

void RemoteFolder_Fill(RemoteFolder& folder, const QList<FtpEntry>& entries)
{
    folder.exists = true;
    folder.entries = entries;
    folder.sizes.clear();
    for (const FtpEntry& e : entries)
        if (!e.isFolder)
            folder.sizes.insert(e.name, e.size);
}

// The plan of a run, made from the local files, the server's listings and the
// publish record. The run and the dry run share it.
struct Plan
{
    QList<Item> images;  // to send (new or changed)
    QList<Item> copies;  // display copies and their script to send
    QList<Item> layout;  // the layout files
    QList<Item> system;  // index.htm, _jas.js, _jas.php, in this order
    QList<Item> upToDate; // already on the server as they are here
    QStringList refused; // "name: reason": files the page needs that cannot go
    QStringList missing; // pictures of the list missing here (the page leaves them out)
    QStringList obsolete;
    QStringList staleMain, staleCopies; // temporary files an earlier run left
    int remoteImages = 0; // names of the remote list (compared names only)
};

class Planner
{
public:
    Planner(const UploadJobInput& input, PublishRecord& record) : m_in(input), m_record(record) {}

    // Decides for every file; sizeOf asks the server where its listing gave no size.
    Plan make(const RemoteFolder& main, const RemoteFolder& copies, const std::function<qint64(const Item&)>& sizeOf)
    {
        Plan plan;
        m_sizeOf = sizeOf;
        for (const FtpEntry& e : main.entries) {
            if (!e.isFolder && e.name.startsWith(kTempPrefix))
                plan.staleMain << e.name;
            if (RemoteName_IsCompared(e))
                ++plan.remoteImages;
        }
        for (const FtpEntry& e : copies.entries)
            if (!e.isFolder && e.name.startsWith(kTempPrefix))
                plan.staleCopies << e.name;

        const QString localCopies = Local_Path(m_in.slideshowFolder, QString::fromLatin1(kDisplayCopiesFolder));
        const bool copiesUsable = QFileInfo(localCopies).isDir() && !Path_LeadsOut(localCopies, m_in.slideshowFolder);

        // The pictures of the Java file list.
        QSet<QString> seen;
        for (const QString& name : m_in.javaList) {
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.insert(name);
            Item it;
            it.kind = Item::Image;
            it.name = name;
            it.local = Local_Path(m_in.slideshowFolder, name);
            if (!refuse(it, plan))
                continue;
            if (m_in.originals == UploadOriginals::CopiesOnly && copiesUsable &&
                QFileInfo::exists(Folder_EntryPath(localCopies, QStringLiteral("m_") + name +
                                                                    (Name_IsJpeg(name) ? QString() : QStringLiteral(".jpg")))))
                continue; // the page shows the copies; the original stays home
            it.strip = m_in.originals != UploadOriginals::AsIs && Name_IsJpeg(name);
            it.exists = main.has(name);
            decide(it, main.sizes.value(name, -1), plan, plan.images);
        }

        // The display copies and their script.
        if (copiesUsable) {
            const QStringList names = QDir(localCopies).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
            for (const QString& name : names) {
                if (name == QLatin1String(kDisplayCopiesManifest) || name.startsWith(kTempPrefix))
                    continue;
                Item it;
                it.kind = Item::Copy;
                it.folder = kCopiesFolder;
                it.name = name;
                it.local = QDir(localCopies).filePath(name);
                if (!refuse(it, plan))
                    continue;
                it.exists = copies.has(name);
                if (name == QLatin1String(kDisplayCopiesScript)) {
                    it.alwaysTemp = true;
                    plan.copies << it;
                    continue;
                }
                decide(it, copies.sizes.value(name, -1), plan, plan.copies);
            }
        }

        // The layout files and the folder's index page go every time.
        const QString indexTxt = Local_Path(m_in.cssFolder, QStringLiteral("index.txt"));
        const QString localLayout = Local_Path(m_in.slideshowFolder, QStringLiteral("_layout"));
        for (const QString& name : LayoutFiles()) {
            Item it;
            it.kind = Item::Layout;
            it.folder = kLayoutFolder;
            it.name = name;
            it.local = Local_Path(localLayout, name);
            it.alwaysTemp = true;
            if (refuse(it, plan))
                plan.layout << it;
        }
        Item layoutIndex;
        layoutIndex.kind = Item::Layout;
        layoutIndex.folder = kLayoutFolder;
        layoutIndex.name = QStringLiteral("index.htm");
        layoutIndex.local = indexTxt;
        layoutIndex.alwaysTemp = true;
        plan.layout << layoutIndex;

        Item index;
        index.kind = Item::System;
        index.name = QStringLiteral("index.htm");
        index.local = indexTxt;
        index.alwaysTemp = true;
        plan.system << index;
        for (const QString& name : {QStringLiteral("_jas.js"), QStringLiteral("_jas.php")}) {
            Item it;
            it.kind = Item::System;
            it.name = name;
            it.local = Local_Path(m_in.slideshowFolder, name);
            it.alwaysTemp = true;
            if (refuse(it, plan))
                plan.system << it;
        }

        // Obsolete: on the server, compared, not in the slideshow.
        const QSet<QString> inShow(m_in.javaList.cbegin(), m_in.javaList.cend());
        for (const FtpEntry& e : main.entries)
            if (RemoteName_IsCompared(e) && !inShow.contains(e.name) && !e.name.startsWith(kTempPrefix))
                plan.obsolete << e.name;
        std::sort(plan.obsolete.begin(), plan.obsolete.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return plan;
    }

private:
    // False (and the file listed as refused) when the file cannot go.
    bool refuse(const Item& it, Plan& plan)
    {
        QString why;
        const QFileInfo info(it.local);
        if (FtpName_IsUnsafe(it.name))
            why = QStringLiteral("a name no server folder can hold");
        else if (info.isSymLink() && Path_LeadsOut(it.local, m_in.slideshowFolder))
            why = QStringLiteral("a link that leads out of the slideshow folder");
        else if (!info.exists() && it.kind == Item::Image) {
            // The saved page leaves out pictures missing here: not a reason to hold it back.
            plan.missing << it.key() + QStringLiteral(": missing from the slideshow folder");
            return false;
        } else if (!info.exists())
            why = QStringLiteral("missing from the slideshow folder");
        else if (!info.isFile())
            why = QStringLiteral("not a file");
        if (why.isEmpty())
            return true;
        plan.refused << it.key() + QStringLiteral(": ") + why;
        return false;
    }

    // Whether the server's copy of it is what would be sent now.
    void decide(Item& it, qint64 serverSize, Plan& plan, QList<Item>& toSend)
    {
        const bool recorded = m_record.contains(it.key());
        const PublishedFile was = m_record.file(it.key());
        const QFileInfo info(it.local);
        const QString mode = it.strip ? QStringLiteral("without-location") : QStringLiteral("as-is");
        // A file the server lacks goes whatever it holds: what is sent is
        // read (and fingerprinted) once, when it is sent.
        if (!it.exists) {
            if (!info.isReadable()) {
                plan.refused << it.key() + QStringLiteral(": cannot be read");
                return;
            }
            it.now.size = info.size(); // removing location data keeps the size
            toSend << it;
            return;
        }
        bool stripped = false;
        if (recorded && was.localSize == info.size() && was.localTime == info.lastModified().toMSecsSinceEpoch() &&
            was.mode == mode) {
            it.now = was; // unchanged here since it was sent: no need to read it again
        } else {
            QByteArray bytes;
            QString error;
            if (!Content_Read(it, bytes, &stripped, &error)) {
                plan.refused << it.key() + QStringLiteral(": ") + error;
                return;
            }
            it.now = Fingerprint_Of(it, bytes);
        }
        if (serverSize < 0 && m_sizeOf)
            serverSize = m_sizeOf(it);
        bool same = false;
        if (recorded)
            same = was.hash == it.now.hash && (serverSize < 0 || serverSize == was.size);
        else
            // Not sent by Pelmark as far as it knows: the server's size is all
            // there is to compare. A picture whose location data would now be
            // removed goes again, so it does not stay public.
            same = serverSize >= 0 && serverSize == it.now.size && !stripped;
        if (same)
            plan.upToDate << it;
        else
            toSend << it;
    }

    const UploadJobInput& m_in;
    PublishRecord& m_record;
    std::function<qint64(const Item&)> m_sizeOf;
};

// One run: the connection, the retries after a lost connection, the sending.
class UploadRun
{
public:
    UploadRun(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result)
        : m_in(input), m_reporter(reporter), m_result(result), m_ftp(input.login), m_record(input.recordPath)
    {
        m_ftp.setCancelFlag(input.cancel);
        m_record.load();
    }

    int run();

private:
    bool cancelled() const { return m_in.cancel && m_in.cancel->load(); }
    int brokeOff(const QString& reason);
    FtpResult enter(const QString& folder);
    FtpResult again(const FtpResult& failed);
    FtpResult list(const QString& folder, RemoteFolder& into);
    bool send(Item& item);
    FtpResult sendOnce(Item& item);
    void deleteObsolete(const Plan& plan, const RemoteFolder& copies);

    const UploadJobInput& m_in;
    UploadReporter& m_reporter;
    UploadResult& m_result;
    FtpClient m_ftp;
    PublishRecord m_record;
    QString m_folder;   // where the client is, below the slideshow's remote folder
    bool m_inFolder = false;
    bool m_lost = false; // the connection is gone for good
    FtpResult m_lostWhy;
};

int UploadRun::brokeOff(const QString& reason)
{
    m_ftp.close();
    m_result.Reason = reason;
    m_reporter.status(QStringLiteral(" An ERROR occurred during uploading..."));
    m_reporter.wait(m_in.pause);
    return 0;
}

FtpResult UploadRun::enter(const QString& folder)
{
    if (m_inFolder && m_folder == folder && m_ftp.loggedIn())
        return FtpResult::success();
    const FtpResult r = m_ftp.makeFolderPath(m_in.remoteFolder + folder);
    m_inFolder = r.ok;
    if (r)
        m_folder = folder;
    return r;
}

// After a lost connection: logs in again, each time after a longer pause, and
// returns to the folder the run was in. Fails when all tries failed.
FtpResult UploadRun::again(const FtpResult& failed)
{
    FtpResult last = failed;
    double pause = 1;
    for (int attempt = 0; attempt < m_in.retries && !cancelled(); ++attempt) {
        m_reporter.status(QStringLiteral(" Connection lost, trying again..."));
        m_reporter.wait(pause);
        pause *= 2;
        if (cancelled())
            break;
        const QString folder = m_folder;
        m_inFolder = false;
        last = m_ftp.login();
        if (last)
            last = enter(folder);
        if (last)
            return last;
        if (!last.connectionLost && !last.cancelled)
            break;
    }
    if (cancelled()) {
        FtpResult c = FtpResult::failure(QStringLiteral("cancelled"));
        c.cancelled = true;
        return c;
    }
    m_lost = true;
    m_lostWhy = last;
    return last;
}

FtpResult UploadRun::list(const QString& folder, RemoteFolder& into)
{
    QList<FtpEntry> entries;
    for (int tries = 0;; ++tries) {
        FtpResult r = enter(folder);
        if (r)
            r = m_ftp.list(entries);
        if (r) {
            RemoteFolder_Fill(into, entries);
            return r;
        }
        if (!r.connectionLost || tries > 0 || !again(r))
            return r;
    }
}

FtpResult UploadRun::sendOnce(Item& item)
{
    FtpResult r = enter(item.folder);
    if (!r)
        return r;
    QByteArray bytes;
    bool stripped = false;
    QString error;
    if (!Content_Read(item, bytes, &stripped, &error))
        return FtpResult::failure(QStringLiteral("cannot read ") + item.local + QStringLiteral(": ") + error);
    item.now = Fingerprint_Of(item, bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A file that replaces one on the server, and the page and its script, go
    // under a temporary name: a visitor meanwhile gets the old file, whole.
    const bool viaTemp = item.exists || item.alwaysTemp;
    const QString target = viaTemp ? UploadTemp_Name(item.name) : item.name;
    r = m_ftp.storeData(buffer, bytes.size(), target);
    if (r && viaTemp)
        r = m_ftp.rename(target, item.name);
    if (r && stripped)
        ++m_result.LocationRemoved;
    return r;
}

// Sends item, logging in again after a lost connection. False when it failed
// (named in Failed); m_lost tells whether the run can go on at all.
bool UploadRun::send(Item& item)
{
    for (int attempt = 0;; ++attempt) {
        if (cancelled())
            return false;
        const FtpResult r = sendOnce(item);
        if (r) {
            m_result.Sent << item.key();
            m_record.set(item.key(), item.now);
            return true;
        }
        if (r.cancelled || cancelled())
            return false;
        if (!r.connectionLost) {
            m_result.Failed << item.key();
            return false;
        }
        // A file that loses the connection every time (a server that stalls
        // on it) ends the run: every further file would wait as long.
        if (attempt >= m_in.retries) {
            m_lost = true;
            m_lostWhy = r;
        }
        if (m_lost || !again(r)) {
            m_result.Failed << item.key();
            return false;
        }
    }
}

void UploadRun::deleteObsolete(const Plan& plan, const RemoteFolder& copies)
{
    const auto critical = [this](int defaultButton, const QString& title, const QString& text) {
        return m_reporter.ask(Prompter::Icon::Critical, Prompter::Buttons::YesNo, defaultButton, title, text);
    };
    // Each picture's display copies on the server go with it.
    QHash<QString, QStringList> copiesOf;
    int copyCount = 0;
    for (const QString& name : plan.obsolete)
        for (const FtpEntry& e : copies.entries)
            if (!e.isFolder && Copy_BelongsTo(e.name, name)) {
                copiesOf[name] << e.name;
                ++copyCount;
            }
    QString list;
    for (const QString& name : plan.obsolete)
        list += Line_Of(name);
    if (copyCount > 0)
        list += kCrLf + QStringLiteral("with their %1 display copies in %2").arg(copyCount).arg(kCopiesFolder) + kCrLf;
    const bool first =
        critical(2, QStringLiteral(" DELETE OBSOLETE IMAGES ?"),
                 QStringLiteral("Do you want to delete obsolute images from the web server?") + kCrLf + kCrLf +
                     QStringLiteral("These %1 images are on the web server but not in this slideshow:").arg(plan.obsolete.size()) +
                     kCrLf + kCrLf + list) == Prompter::Answer::Yes;
    const bool second =
        first &&
        critical(2, QStringLiteral("CRITICAL WARNING!"),
                 QStringLiteral("WARNING!! - Are you ABSOLUTELY sure that you want to delete/remove pictures that "
                                "are NOT included in this SLIDESHOW ('obsolete') from the webserver?") +
                     kCrLf + kCrLf +
                     QStringLiteral("Remember that pictures in the slideshow folder may also be used in other "
                                    "places of the homepage!! - and will be MISSING if you delete them now.") +
                     kCrLf + kCrLf +
                     QStringLiteral("This is the LAST WARNING before files not included in the slideshow are "
                                    "IRREVERSIBLY DELETED !!")) == Prompter::Answer::Yes;
    if (!second)
        return;
    m_reporter.status(QStringLiteral(" Deleting Obsolete Image Files on webserver..."));
    m_reporter.wait(m_in.pause);
    m_reporter.progress(0);
    const double step = 100.0 / double(plan.obsolete.size());
    double done = 0;
    for (const QString& name : plan.obsolete) {
        if (cancelled() || m_lost)
            break;
        m_reporter.status(QStringLiteral(" Deleting Obsolete Image File: ") + name + QStringLiteral(" from website..."));
        done += step;
        m_reporter.progress(Percent(done));
        FtpResult r = enter(QString());
        if (r)
            r = m_ftp.remove(name);
        if (!r && r.connectionLost && again(r))
            r = m_ftp.remove(name);
        if (r) {
            m_result.DeletedImages += Line_Of(name);
            m_record.remove(name);
        } else {
            m_result.Failed << name + QStringLiteral(" (delete)");
            continue;
        }
        for (const QString& copy : copiesOf.value(name)) {
            FtpResult c = enter(kCopiesFolder);
            if (c)
                c = m_ftp.remove(copy);
            if (c)
                m_record.remove(kCopiesFolder + copy);
            else
                m_result.Failed << kCopiesFolder + copy + QStringLiteral(" (delete)");
        }
    }
    if (m_result.DeletedImages.isEmpty())
        m_result.DeletedImages = Line_Of(QStringLiteral("None"));
}

int UploadRun::run()
{
    const double pause = m_in.pause;
    if (const QString problem = RemoteFolder_Problem(m_in.remoteFolder); !problem.isEmpty())
        return brokeOff(problem);

    m_reporter.status(QStringLiteral(" Connecting to website..."));
    m_reporter.wait(pause);
    // A failed login used to let every transfer fail and still end in
    // "completed": it is a failure of the whole run.
    FtpResult login = m_ftp.login();
    if (!login && login.connectionLost)
        login = again(login);
    m_result.Login = login;
    if (!login)
        return brokeOff(QStringLiteral("Could not log in to the web server: ") + login.error);
    m_result.TlsUsed = m_ftp.tlsInUse();
    m_result.PasswordInClear = m_ftp.passwordSentInClear();

    // The slideshow's folder, made level by level on a fresh site.
    RemoteFolder main;
    RemoteFolder copies;
    m_reporter.status(QStringLiteral(" Retrieving image file list from website..."));
    m_reporter.wait(pause);
    if (const FtpResult r = list(QString(), main); !r) {
        if (cancelled())
            return brokeOff(QStringLiteral("The upload was cancelled."));
        return brokeOff(QStringLiteral("The folder ") + m_in.remoteFolder +
                        QStringLiteral(" could not be opened or made on the web server: ") + r.error);
    }
    const bool copiesListed =
        main.entries.cend() != std::find_if(main.entries.cbegin(), main.entries.cend(), [](const FtpEntry& e) {
            return e.name == QLatin1String(kDisplayCopiesFolder);
        });
    if (copiesListed)
        (void)list(kCopiesFolder, copies);

    Planner planner(m_in, m_record);
    Plan plan = planner.make(main, copies, [this](const Item& it) -> qint64 {
        return enter(it.folder) ? m_ftp.sizeOf(it.name) : -1;
    });
    m_result.Refused = plan.refused + plan.missing;
    m_result.UpToDate = int(plan.upToDate.size());
    for (const Item& it : std::as_const(plan.upToDate))
        m_record.set(it.key(), it.now);
    for (const QString& refused : std::as_const(m_result.Refused))
        m_result.Failed << refused;

    // What an earlier, broken-off run left under temporary names is Pelmark's own.
    for (const QString& name : std::as_const(plan.staleMain))
        if (enter(QString()))
            (void)m_ftp.remove(name);
    for (const QString& name : std::as_const(plan.staleCopies))
        if (enter(kCopiesFolder))
            (void)m_ftp.remove(name);

    // 1. The pictures.
    m_reporter.status(QStringLiteral(" Uploading New Image Files to website..."));
    m_reporter.wait(pause);
    m_reporter.progress(0);
    const double step = plan.images.isEmpty() ? 0 : 100.0 / double(plan.images.size());
    int sentImages = 0;
    int neededFailed = int(plan.refused.size());
    for (Item& it : plan.images) {
        if (cancelled() || m_lost)
            break;
        m_reporter.status(QStringLiteral(" Uploading Image File: ") + it.name + QStringLiteral(" to website..."));
        m_reporter.wait(pause);
        if (send(it)) {
            m_result.UploadedImages += Line_Of(it.name);
            ++(it.exists ? m_result.ChangedImages : m_result.NewImages);
            ++sentImages;
            m_reporter.progress(Percent(sentImages * step));
        } else {
            ++neededFailed;
        }
    }
    if (m_result.UploadedImages.isEmpty())
        m_result.UploadedImages =
            plan.remoteImages > 0 ? Line_Of(QStringLiteral("None")) : QStringLiteral("None") + kCrLf;

    // 2. The display copies and their script.
    if (!plan.copies.isEmpty() && !cancelled() && !m_lost) {
        m_reporter.status(QStringLiteral(" Uploading display copies to .../") + kCopiesFolder + QStringLiteral(" folder..."));
        m_reporter.progress(0);
        int i = 0;
        for (Item& it : plan.copies) {
            if (cancelled() || m_lost)
                break;
            if (send(it))
                ++m_result.DisplayCopies;
            else
                ++neededFailed;
            m_reporter.progress(Percent(100.0 * ++i / double(plan.copies.size())));
        }
    }

    // 3. The layout files.
    if (!cancelled() && !m_lost) {
        m_reporter.status(QStringLiteral(" Uploading layout files to .../_layout/ folder..."));
        m_reporter.wait(pause);
        m_reporter.progress(0);
        for (Item& it : plan.layout) {
            if (cancelled() || m_lost)
                break;
            if (send(it))
                ++m_result.LayoutFiles;
            else
                ++neededFailed;
            m_reporter.progress(Percent(m_result.LayoutFiles * 10));
        }
    }

    // 4. The page and its script, last, and only when all they need is there.
    if (!cancelled() && !m_lost) {
        m_reporter.status(QStringLiteral(" Uploading System Files..."));
        m_reporter.wait(pause);
        m_reporter.progress(0);
        for (Item& it : plan.system) {
            if (cancelled() || m_lost)
                break;
            const bool page = it.name != QLatin1String("index.htm");
            if (page && neededFailed > 0)
                break;
            if (send(it))
                ++m_result.SystemFiles;
            else if (page)
                ++neededFailed;
            m_reporter.progress(Percent(m_result.SystemFiles * 33.33));
        }
        m_result.PagePublished = m_result.SystemFiles == 3;
        if (!m_result.PagePublished && !cancelled() && !m_lost) {
            m_result.PageWithheld =
                neededFailed > 0 ? QStringLiteral("%1 file(s) it needs could not be sent").arg(neededFailed)
                                 : QStringLiteral("the page could not be sent");
        }
    }

    // 5. Obsolete pictures go only once the new page no longer names them.
    if (m_result.PagePublished && !plan.obsolete.isEmpty() && !cancelled() && !m_lost)
        deleteObsolete(plan, copies);

    QString recordError;
    if (!m_record.save(&recordError))
        m_result.Failed << QStringLiteral("the publish record: ") + recordError;

    if (cancelled()) {
        m_result.Cancelled = true;
        m_result.PageWithheld = QStringLiteral("the upload was cancelled");
        m_ftp.close();
        m_reporter.status(QStringLiteral(" Upload cancelled..."));
        return m_result.SystemFiles + m_result.LayoutFiles;
    }
    if (m_lost)
        return brokeOff(QStringLiteral("The connection to the web server was lost and could not be made again: ") +
                        m_lostWhy.error);

    m_reporter.status(QStringLiteral(" Closing connection to website..."));
    m_reporter.wait(pause);
    m_ftp.close();
    const int sentFiles = m_result.SystemFiles + m_result.LayoutFiles;
    if (sentFiles == 0)
        m_result.Reason = QStringLiteral("Uploading System and/or Image files failed.");
    return sentFiles;
}

} // namespace

UploadOriginals UploadOriginals_Parse(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("as-is"))
        return UploadOriginals::AsIs;
    if (t == QLatin1String("copies-only"))
        return UploadOriginals::CopiesOnly;
    return UploadOriginals::WithoutLocation;
}

QString UploadOriginals_Name(UploadOriginals originals)
{
    switch (originals) {
    case UploadOriginals::AsIs:
        return QStringLiteral("as-is");
    case UploadOriginals::CopiesOnly:
        return QStringLiteral("copies-only");
    case UploadOriginals::WithoutLocation:
        break;
    }
    return QStringLiteral("without-location");
}

QString UploadTemp_Name(const QString& name) { return kTempPrefix + name; }

LoginQuestion Login_Question(const FtpLogin& login, const FtpResult& failed)
{
    const QString server = login.server.trimmed();
    if (failed.hostKeyChanged) {
        QString host;
        int port = 22;
        FtpServer_Split(server, host, port);
        return {
            QStringLiteral(" HOST KEY CHANGED !"),
            QStringLiteral("The web server ") + server +
                QStringLiteral(" showed another host key than the one your known_hosts file holds for it. "
                               "Nothing was sent, not even your password.") +
                kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint shown now:") + kCrLf +
                failed.hostKeyFingerprint + kCrLf + kCrLf +
                QStringLiteral(
                    "Someone may stand between you and your website. Only when your web host tells "
                    "you it changed its key, and its fingerprint is this one, remove the old key "
                    "(ssh-keygen -R \"%1\") and check the connection again.")
                    .arg(SshHost_Pattern(host, port))};
    }
    if (failed.hostKeyUnknown)
        return {
            QStringLiteral(" UNKNOWN HOST KEY !"),
            QStringLiteral("The web server ") + server +
                QStringLiteral(" is not in your known_hosts file yet. Nothing was sent, not even your "
                               "password.") +
                kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint of its host key:") + kCrLf +
                failed.hostKeyFingerprint + kCrLf + kCrLf +
                QStringLiteral("Compare it with the fingerprint your web host gives you. Trust this host key "
                               "and add it to known_hosts?")};
    if (failed.certificateChanged)
        return {QStringLiteral(" CERTIFICATE CHANGED !"),
                QStringLiteral("The web server ") + server +
                    QStringLiteral(" showed another certificate than the one you trusted for it. Nothing was sent, "
                                   "not even your password.") +
                    kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint shown now:") + kCrLf +
                    failed.certificateFingerprint + kCrLf + kCrLf +
                    QStringLiteral("Someone may stand between you and your website. Trust the new certificate only "
                                   "when your web host tells you it renewed it and its fingerprint is this one.") +
                    kCrLf + kCrLf + QStringLiteral("Trust the new certificate for this server?")};
    if (failed.certificateUntrusted)
        return {QStringLiteral(" UNTRUSTED CERTIFICATE !"),
                QStringLiteral("The web server ") + server +
                    QStringLiteral(" encrypts the connection with a certificate that no authority known to this "
                                   "computer vouches for (a self-signed one, as small hosts often use). Nothing "
                                   "was sent, not even your password.") +
                    kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint:") + kCrLf + failed.certificateFingerprint +
                    kCrLf + kCrLf +
                    QStringLiteral("Compare it with the fingerprint your web host gives you. Trust this certificate "
                                   "for this server from now on?")};
    if (failed.tlsRefusedAfterSeen)
        return {QStringLiteral(" PASSWORD NOT ENCRYPTED !"),
                QStringLiteral("The web server ") + server +
                    QStringLiteral(" offered encryption before, and does not now. Your password was not sent.") +
                    kCrLf + kCrLf +
                    QStringLiteral("Someone may stand between you and your website. Send the password unencrypted "
                                   "this time?")};
    return {};
}

bool Internet_CheckConnection(const FtpLogin& login, double pause, UploadReporter& reporter, ConnectionCheck* check)
{
    reporter.status(QStringLiteral(" Checking internet connection..."));
    reporter.wait(pause);
    if (!FtpClient::attemptConnect()) {
        reporter.status(QStringLiteral(" ERROR when testing internet connection..."));
        reporter.wait(pause);
        return false;
    }
    FtpClient ftp(login);
    const FtpResult result = ftp.login();
    const bool connected = result.ok;
    if (check) {
        check->login = result;
        check->tlsUsed = connected && ftp.tlsInUse();
        check->passwordInClear = connected && ftp.passwordSentInClear();
    }
    if (connected) {
        reporter.status(QStringLiteral(" Internet connection is OK!"));
    } else {
        reporter.status(QStringLiteral(" No internet connection..."));
        reporter.wait(pause);
    }
    ftp.close();
    return connected;
}

int Slideshow_Upload(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result)
{
    result = {};
    UploadRun run(input, reporter, result);
    return run.run();
}

FtpResult Upload_Plan(const UploadJobInput& input, UploadPlan& plan)
{
    plan = {};
    if (const QString problem = RemoteFolder_Problem(input.remoteFolder); !problem.isEmpty())
        return FtpResult::failure(problem);
    FtpClient ftp(input.login);
    ftp.setCancelFlag(input.cancel);
    if (const FtpResult login = ftp.login(); !login)
        return login;
    PublishRecord record(input.recordPath);
    record.load();
    RemoteFolder main;
    RemoteFolder copies;
    QList<FtpEntry> entries;
    // Nothing is made on the server: a missing folder is a plan to make it.
    if (ftp.changeFolder(input.remoteFolder) && ftp.list(entries)) {
        RemoteFolder_Fill(main, entries);
        const bool hasCopies = std::any_of(entries.cbegin(), entries.cend(), [](const FtpEntry& e) {
            return e.name == QLatin1String(kDisplayCopiesFolder);
        });
        if (hasCopies && ftp.changeFolder(input.remoteFolder + kCopiesFolder) && ftp.list(entries))
            RemoteFolder_Fill(copies, entries);
    } else {
        plan.folderMissing = true;
    }
    Planner planner(input, record);
    const Plan p = planner.make(main, copies, [&ftp, &input](const Item& it) -> qint64 {
        return ftp.changeFolder(input.remoteFolder + it.folder) ? ftp.sizeOf(it.name) : -1;
    });
    for (const Item& it : p.images) {
        (it.exists ? plan.replace : plan.send) << it.name;
        plan.bytes += it.now.size;
        plan.sizes.insert(it.name, it.now.size);
    }
    for (const Item& it : p.copies) {
        plan.copies << it.key();
        plan.bytes += QFileInfo(it.local).size();
        plan.sizes.insert(it.key(), QFileInfo(it.local).size());
    }
    for (const Item& it : p.layout)
        plan.bytes += QFileInfo(it.local).size();
    for (const Item& it : p.system)
        plan.bytes += QFileInfo(it.local).size();
    plan.remove = p.obsolete;
    plan.refused = p.refused + p.missing;
    plan.upToDate = int(p.upToDate.size());
    return FtpResult::success();
}

QString UploadResult_Text(const UploadResult& r)
{
    QString text;
    if (r.Cancelled)
        text += QStringLiteral("THE UPLOAD WAS CANCELLED: the published page stays as it was. ") +
                QStringLiteral("A later upload sends the rest.") + kCrLf + kCrLf;
    else if (!r.PagePublished && !r.PageWithheld.isEmpty())
        text += QStringLiteral("THE PAGE WAS NOT PUBLISHED: ") + r.PageWithheld +
                QStringLiteral("; visitors still see the previous version.") + kCrLf + kCrLf;
    text += (r.Cancelled ? QStringLiteral("Before the cancel, the following operations were performed:     ")
                         : QStringLiteral("Uploading completed! The following operations were performed:     ")) +
            kCrLf + kCrLf +
            QStringLiteral("UPLOADED SYSTEM FILES: ") + kTab +
            QStringLiteral("%1").arg(r.SystemFiles, 2, 10, QLatin1Char('0')) + QStringLiteral(" files") + kCrLf +
            kCrLf + QStringLiteral("UPLOADED LAYOUT FILES: ") + kTab +
            QStringLiteral("%1").arg(r.LayoutFiles, 2, 10, QLatin1Char('0')) + QStringLiteral(" files") + kCrLf +
            kCrLf + QStringLiteral("UPLOADED IMAGE FILES: ");
    if (r.NewImages + r.ChangedImages > 0)
        text += kTab + QStringLiteral("%1 new, %2 changed").arg(r.NewImages).arg(r.ChangedImages);
    text += kCrLf + kCrLf + r.UploadedImages + QStringLiteral("DELETED IMAGE FILES: ") + kCrLf + kCrLf +
            r.DeletedImages;
    if (r.DisplayCopies > 0 || r.UpToDate > 0 || r.LocationRemoved > 0) {
        text += kCrLf;
        if (r.DisplayCopies > 0)
            text += QStringLiteral("Display copies sent: %1").arg(r.DisplayCopies) + kCrLf;
        if (r.UpToDate > 0)
            text += QStringLiteral("Already up to date on the server: %1").arg(r.UpToDate) + kCrLf;
        if (r.LocationRemoved > 0)
            text += QStringLiteral("Sent without their location data: %1").arg(r.LocationRemoved) + kCrLf;
    }
    if (!r.Failed.isEmpty()) {
        text += kCrLf + QStringLiteral("FAILED TRANSFERS: ") + kCrLf + kCrLf;
        for (const QString& name : r.Failed)
            text += Line_Of(name);
    }
    return text;
}

QString UploadError_Text(const QString& reason)
{
    return reason + QStringLiteral(" - Close upload form and try again with valid upload parameters...");
}
