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
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <thread>
#include <vector>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");
const QString kTempPrefix = QStringLiteral("_jas_part_");
const QString kCopiesFolder = QString::fromLatin1(kDisplayCopiesFolder) + u'/';
const QString kLayoutFolder = QStringLiteral("_layout/");

QString Line_Of(const QString& name)
{
    return kTab + name + kCrLf;
}

bool RemoteName_IsCompared(const FtpEntry& e)
{
    if (e.isFolder)
        return false;
    const QString& n = e.name;
    return !n.contains(QLatin1String("_jas"), Qt::CaseInsensitive) &&
           !n.contains(QLatin1String("htm"), Qt::CaseInsensitive) && n != QLatin1String("_layout");
}

QString Local_Path(const QString& folder, const QString& name)
{
    return Folder_EntryPath(folder, name);
}

int Percent(double value)
{
    return std::min(100, std::max(0, int(value)));
}

QStringList LayoutFiles()
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("jas_%1-col.css").arg(i);
    names << QStringLiteral("background_gradient.jpg") << QStringLiteral("fonts.css")
          << QStringLiteral("ie.css");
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
    enum Kind
    {
        Image,
        Copy,
        Layout,
        System
    };
    Kind kind = Image;
    QString local;
    QString folder;      // below the slideshow's remote folder: "", "_jas_img/" or "_layout/"
    QString name;        // the remote name
    bool exists = false; // the server holds a file of that name (sent under a temporary name)
    bool strip = false;  // sent without location data
    bool alwaysTemp = false;
    bool kept = false; // a layout or system file the server holds as it is here
    PublishedFile now; // what is sent, once known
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
    // OpenSSL's SHA-256 runs about ten times as fast as QCryptographicHash's
    // here: with several connections the hashing was what they waited for.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr) == 1)
        p.hash = QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
    else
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
    QList<Item> images;   // to send (new or changed)
    QList<Item> copies;   // display copies and their script to send
    QList<Item> layout;   // the layout files (those the server holds as they are here kept)
    QList<Item> system;   // index.htm, _jas.js, _jas.php, in this order (the same)
    QList<Item> upToDate; // already on the server as they are here
    QStringList refused;  // "name: reason": files the page needs that cannot go
    QStringList missing;  // pictures of the list missing here (the page leaves them out)
    QStringList obsolete;
    QStringList staleMain, staleCopies; // temporary files an earlier run left
    int remoteImages = 0;               // names of the remote list (compared names only)
};

class Planner
{
  public:
    Planner(const UploadJobInput& input, PublishRecord& record) : m_in(input), m_record(record) {}

    // Decides for every file; sizeOf asks the server where its listing gave no size.
    Plan make(const RemoteFolder& main, const RemoteFolder& copies, const RemoteFolder& layout,
              const std::function<qint64(const Item&)>& sizeOf)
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

        const QString localCopies =
            Local_Path(m_in.slideshowFolder, QString::fromLatin1(kDisplayCopiesFolder));
        const bool copiesUsable =
            QFileInfo(localCopies).isDir() && !Path_LeadsOut(localCopies, m_in.slideshowFolder);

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
                QFileInfo::exists(Folder_EntryPath(
                    localCopies,
                    QStringLiteral("m_") + name + (Name_IsJpeg(name) ? QString() : QStringLiteral(".jpg")))))
                continue; // the page shows the copies; the original stays home
            it.strip = m_in.originals != UploadOriginals::AsIs && Name_IsJpeg(name);
            it.exists = main.has(name);
            decide(it, main.sizes.value(name, -1), plan, plan.images);
        }

        // The display copies and their script.
        if (copiesUsable) {
            const QStringList names =
                QDir(localCopies).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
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

        // The layout files and the folder's index page go when they changed
        // since they were sent, or the server lost them.
        const QString indexTxt = Local_Path(m_in.cssFolder, QStringLiteral("index.txt"));
        const QString localLayout = Local_Path(m_in.slideshowFolder, QStringLiteral("_layout"));
        for (const QString& name : LayoutFiles()) {
            Item it;
            it.kind = Item::Layout;
            it.folder = kLayoutFolder;
            it.name = name;
            it.local = Local_Path(localLayout, name);
            it.alwaysTemp = true;
            if (refuse(it, plan)) {
                it.exists = layout.has(name);
                it.kept = keep(it, layout.sizes.value(name, -1));
                plan.layout << it;
            }
        }
        Item layoutIndex;
        layoutIndex.kind = Item::Layout;
        layoutIndex.folder = kLayoutFolder;
        layoutIndex.name = QStringLiteral("index.htm");
        layoutIndex.local = indexTxt;
        layoutIndex.alwaysTemp = true;
        layoutIndex.exists = layout.has(layoutIndex.name);
        layoutIndex.kept = keep(layoutIndex, layout.sizes.value(layoutIndex.name, -1));
        plan.layout << layoutIndex;

        Item index;
        index.kind = Item::System;
        index.name = QStringLiteral("index.htm");
        index.local = indexTxt;
        index.alwaysTemp = true;
        index.exists = main.has(index.name);
        index.kept = keep(index, main.sizes.value(index.name, -1));
        plan.system << index;
        for (const QString& name : {QStringLiteral("_jas.js"), QStringLiteral("_jas.php")}) {
            Item it;
            it.kind = Item::System;
            it.name = name;
            it.local = Local_Path(m_in.slideshowFolder, name);
            it.alwaysTemp = true;
            if (refuse(it, plan)) {
                it.exists = main.has(name);
                it.kept = keep(it, main.sizes.value(name, -1));
                plan.system << it;
            }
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

    // Whether a layout or system file need not go: the record says the
    // server got exactly these bytes, and the server still holds a file of
    // that size. A size alone never keeps one (a page edited to the same
    // length); these files are small, so they are always read to compare.
    bool keep(Item& it, qint64 serverSize)
    {
        if (!it.exists || !m_record.contains(it.key()))
            return false;
        const PublishedFile was = m_record.file(it.key());
        if (was.mode != QLatin1String("as-is"))
            return false;
        QByteArray bytes;
        bool stripped = false;
        QString error;
        if (!Content_Read(it, bytes, &stripped, &error))
            return false; // the send says why
        it.now = Fingerprint_Of(it, bytes);
        if (it.now.hash != was.hash || it.now.size != was.size)
            return false;
        if (serverSize < 0 && m_sizeOf)
            serverSize = m_sizeOf(it);
        return serverSize == was.size;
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
        if (recorded && was.localSize == info.size() &&
            was.localTime == info.lastModified().toMSecsSinceEpoch() && was.mode == mode) {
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

// One connection of a run: its client and the folder it is in.
struct Link
{
    explicit Link(const FtpLogin& login) : ftp(login) {}
    FtpClient ftp;
    QString folder; // below the slideshow's remote folder
    bool inFolder = false;
};

// One run. The first connection logs in, lists and plans; then the pictures,
// display copies and layout files go over a small pool of connections, each
// with a thread of its own; last, the page and its script go over the first
// connection again, once every file they need has arrived. The reporter, the
// result and the publish record are touched on the run's own thread only:
// the connections' threads hand it what they did as events.
class UploadRun
{
  public:
    UploadRun(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result)
        : m_in(input), m_reporter(reporter), m_result(result), m_record(input.recordPath),
          m_thread(std::this_thread::get_id())
    {
        m_links.push_back(std::make_unique<Link>(input.login));
        m_links[0]->ftp.setCancelFlag(input.cancel);
        m_record.load();
    }
    ~UploadRun() { poolEnd(true); }

    int run();

  private:
    // The steps of a run, in order. logIn and listSite return why the run
    // must break off, empty when it goes on; sendPooled returns how many
    // files the page needs could not be sent; finish returns the files sent.
    QString logIn();
    QString listSite(RemoteFolder& main, RemoteFolder& copies, RemoteFolder& layout);
    Plan makePlan(const RemoteFolder& main, const RemoteFolder& copies, const RemoteFolder& layout);
    int sendPooled(Plan& plan);
    void publishPage(Plan& plan, int neededFailed);
    int finish();

    // What a connection's thread does; what it returns is done on the run's thread.
    using Job = std::function<std::function<void()>(Link&)>;
    struct Event
    {
        enum Kind
        {
            Ready,
            Finished,
            Gone,
            Status,
            Wait
        } kind = Finished;
        int link = 0;
        std::function<void()> then;
        QString text;
        double seconds = 0;
        std::shared_ptr<std::atomic<bool>> waited;
    };
    struct Worker
    {
        std::thread thread;
        bool idle = false;  // ready for a job
        bool alive = true;  // logged in (or still logging in)
        bool leave = false; // told to end
        bool close = false; // ...and to log out
        Job job;
    };

    bool cancelled() const { return m_in.cancel && m_in.cancel->load(); }
    bool onRunThread() const { return std::this_thread::get_id() == m_thread; }
    int brokeOff(const QString& reason);
    // Reporter calls from any thread: made at once on the run's thread,
    // handed to it from a connection's thread (wait then blocks until done).
    void say(const QString& text);
    void pauseFor(double seconds);
    bool lost() const { return m_lost.load(); }
    void loseFor(const FtpResult& why);

    FtpResult enter(Link& link, const QString& folder);
    FtpResult again(Link& link, const FtpResult& failed);
    FtpResult list(Link& link, const QString& folder, RemoteFolder& into);
    struct Outcome
    {
        bool ok = false;
        bool failed = false; // named in Failed (not when cancelled)
        bool stripped = false;
    };
    Outcome send(Link& link, Item& item);
    FtpResult sendOnce(Link& link, Item& item, bool* stripped);
    void deleteObsolete(const Plan& plan, const RemoteFolder& copies);

    // The pool: the first connection's thread, then the others' as the
    // files to send call for them.
    void poolStart();
    void poolGrow(int files);
    void work(int index);
    void post(Event event);
    // Handles events until one of the kinds the caller waits for came.
    void handleOne();
    int idleWorker() const;
    bool anyAlive() const;
    // Waits for an idle connection; -1 when none is left.
    int waitIdle();
    bool give(int index, Job job);
    // Waits until every job given is done.
    void drain();
    // Ends the pool: the first connection comes back to the run's thread, the
    // others log out; all threads are joined when everything is true.
    void poolEnd(bool everything);

    const UploadJobInput& m_in;
    UploadReporter& m_reporter;
    UploadResult& m_result;
    PublishRecord m_record;
    std::thread::id m_thread;
    std::vector<std::unique_ptr<Link>> m_links;
    std::atomic<bool> m_lost{false}; // a connection is gone for good: the run ends
    FtpResult m_lostWhy;

    std::mutex m_mutex;
    std::condition_variable m_workCv;  // a worker has a job or is told to end
    std::condition_variable m_eventCv; // an event for the run's thread
    std::deque<Event> m_events;
    std::vector<Worker> m_workers;
    int m_busy = 0; // jobs given and not finished
};

void UploadRun::post(Event event)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    m_eventCv.notify_all();
}

void UploadRun::say(const QString& text)
{
    if (onRunThread()) {
        m_reporter.status(text);
        return;
    }
    Event e;
    e.kind = Event::Status;
    e.text = text;
    post(std::move(e));
}

void UploadRun::pauseFor(double seconds)
{
    if (onRunThread()) {
        m_reporter.wait(seconds);
        return;
    }
    Event e;
    e.kind = Event::Wait;
    e.seconds = seconds;
    e.waited = std::make_shared<std::atomic<bool>>(false);
    const auto waited = e.waited;
    post(std::move(e));
    std::unique_lock<std::mutex> lock(m_mutex);
    m_workCv.wait(lock, [&] { return waited->load(); });
}

void UploadRun::loseFor(const FtpResult& why)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_lost) {
        m_lostWhy = why;
        m_lost = true;
    }
}

int UploadRun::brokeOff(const QString& reason)
{
    poolEnd(true);
    m_links[0]->ftp.close();
    m_result.Reason = reason;
    m_reporter.status(QStringLiteral(" An ERROR occurred during uploading..."));
    m_reporter.wait(m_in.pause);
    return 0;
}

FtpResult UploadRun::enter(Link& link, const QString& folder)
{
    if (link.inFolder && link.folder == folder && link.ftp.loggedIn())
        return FtpResult::success();
    const FtpResult r = link.ftp.makeFolderPath(m_in.remoteFolder + folder);
    link.inFolder = r.ok;
    if (r)
        link.folder = folder;
    return r;
}

// After a lost connection: logs in again, each time after a longer pause, and
// returns to the folder the connection was in. Fails when all tries failed.
FtpResult UploadRun::again(Link& link, const FtpResult& failed)
{
    FtpResult last = failed;
    double pause = 1;
    for (int attempt = 0; attempt < m_in.retries && !cancelled() && !lost(); ++attempt) {
        say(QStringLiteral(" Connection lost, trying again..."));
        pauseFor(pause);
        pause *= 2;
        if (cancelled())
            break;
        const QString folder = link.folder;
        link.inFolder = false;
        last = link.ftp.login();
        if (last)
            last = enter(link, folder);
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
    loseFor(last);
    return last.ok ? FtpResult::failure(QStringLiteral("connection lost")) : last;
}

FtpResult UploadRun::list(Link& link, const QString& folder, RemoteFolder& into)
{
    QList<FtpEntry> entries;
    for (int tries = 0;; ++tries) {
        // The slideshow's folder is entered (made when missing); a folder
        // below it is listed only when its listing showed it, by its path.
        FtpResult r = folder.isEmpty() ? enter(link, folder) : FtpResult::success();
        if (r)
            r = folder.isEmpty() ? link.ftp.list(entries)
                                 : link.ftp.listFolder(m_in.remoteFolder + folder, entries);
        if (r) {
            RemoteFolder_Fill(into, entries);
            return r;
        }
        if (!r.connectionLost || tries > 0 || !again(link, r))
            return r;
    }
}

FtpResult UploadRun::sendOnce(Link& link, Item& item, bool* stripped)
{
    FtpResult r = enter(link, item.folder);
    if (!r)
        return r;
    QByteArray bytes;
    QString error;
    if (!Content_Read(item, bytes, stripped, &error))
        return FtpResult::failure(QStringLiteral("cannot read ") + item.local + QStringLiteral(": ") + error);
    item.now = Fingerprint_Of(item, bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A file that replaces one on the server, and the page and its script, go
    // under a temporary name: a visitor meanwhile gets the old file, whole.
    const bool viaTemp = item.exists || item.alwaysTemp;
    const QString target = viaTemp ? UploadTemp_Name(item.name) : item.name;
    r = link.ftp.storeData(buffer, bytes.size(), target);
    if (r && viaTemp)
        r = link.ftp.rename(target, item.name);
    return r;
}

// Sends item, logging in again after a lost connection. Runs on the
// connection's own thread; lost() tells whether the run can go on at all.
UploadRun::Outcome UploadRun::send(Link& link, Item& item)
{
    Outcome out;
    for (int attempt = 0;; ++attempt) {
        if (cancelled() || lost())
            return out;
        const FtpResult r = sendOnce(link, item, &out.stripped);
        if (r) {
            out.ok = true;
            return out;
        }
        if (r.cancelled || cancelled())
            return out;
        if (!r.connectionLost) {
            out.failed = true;
            return out;
        }
        // A file that loses the connection every time (a server that stalls
        // on it) ends the run: every further file would wait as long.
        if (attempt >= m_in.retries)
            loseFor(r);
        if (lost() || !again(link, r)) {
            out.failed = !cancelled();
            return out;
        }
    }
}

void UploadRun::work(int index)
{
    Link& link = *m_links[size_t(index)];
    // The further connections log in here, beside the first one's work.
    if (!link.ftp.loggedIn()) {
        const FtpResult r = link.ftp.login();
        if (!r) {
            // A server that allows fewer connections: the others carry on.
            link.ftp.close();
            Event e;
            e.kind = Event::Gone;
            e.link = index;
            post(std::move(e));
            return;
        }
    }
    Event ready;
    ready.kind = Event::Ready;
    ready.link = index;
    post(std::move(ready));
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            Worker& w = m_workers[size_t(index)];
            m_workCv.wait(lock, [&w] { return w.leave || w.job; });
            if (!w.job) {
                const bool close = w.close;
                lock.unlock();
                if (close)
                    link.ftp.close();
                return;
            }
            job = std::move(w.job);
            w.job = nullptr;
        }
        Event done;
        done.kind = Event::Finished;
        done.link = index;
        done.then = job(link);
        post(std::move(done));
    }
}

void UploadRun::poolStart()
{
    const int count = std::clamp(m_in.connections, 1, 8);
    m_workers = std::vector<Worker>(size_t(count));
    for (int i = 1; i < count; ++i) {
        m_links.push_back(std::make_unique<Link>(m_in.login));
        m_links.back()->ftp.setCancelFlag(m_in.cancel);
    }
    m_workers[0].thread = std::thread([this] { work(0); });
}

void UploadRun::poolGrow(int files)
{
    // No more connections than files for them: a run with nothing to send
    // logs in once.
    const int count = std::min(int(m_workers.size()), files);
    for (int i = 1; i < count; ++i)
        if (!m_workers[size_t(i)].thread.joinable())
            m_workers[size_t(i)].thread = std::thread([this, i] { work(i); });
}

void UploadRun::handleOne()
{
    Event e;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_eventCv.wait(lock, [this] { return !m_events.empty(); });
        e = std::move(m_events.front());
        m_events.pop_front();
        switch (e.kind) {
        case Event::Ready:
            m_workers[size_t(e.link)].idle = true;
            break;
        case Event::Finished:
            m_workers[size_t(e.link)].idle = true;
            --m_busy;
            break;
        case Event::Gone:
            m_workers[size_t(e.link)].alive = false;
            break;
        default:
            break;
        }
    }
    switch (e.kind) {
    case Event::Finished:
        if (e.then)
            e.then();
        break;
    case Event::Status:
        m_reporter.status(e.text);
        break;
    case Event::Wait:
        m_reporter.wait(e.seconds);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            e.waited->store(true);
        }
        m_workCv.notify_all();
        break;
    default:
        break;
    }
}

int UploadRun::idleWorker() const
{
    for (size_t i = 0; i < m_workers.size(); ++i)
        if (m_workers[i].alive && m_workers[i].idle && m_workers[i].thread.joinable())
            return int(i);
    return -1;
}

bool UploadRun::anyAlive() const
{
    for (const Worker& w : m_workers)
        if (w.alive && w.thread.joinable())
            return true;
    return false;
}

int UploadRun::waitIdle()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const int i = idleWorker();
            if (i >= 0 || !anyAlive())
                return i;
        }
        handleOne();
    }
}

bool UploadRun::give(int index, Job job)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Worker& w = m_workers[size_t(index)];
        if (!w.alive || !w.idle)
            return false;
        w.idle = false;
        w.job = std::move(job);
        ++m_busy;
    }
    m_workCv.notify_all();
    return true;
}

void UploadRun::drain()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_busy == 0 && m_events.empty())
                return;
        }
        handleOne();
    }
}

void UploadRun::poolEnd(bool everything)
{
    if (m_workers.empty())
        return;
    drain();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < m_workers.size(); ++i) {
            m_workers[i].leave = true;
            m_workers[i].close = i > 0;
        }
    }
    m_workCv.notify_all();
    // The first connection goes on here, on the run's own thread.
    if (m_workers[0].thread.joinable())
        m_workers[0].thread.join();
    m_workers[0].alive = false;
    if (!everything)
        return;
    for (Worker& w : m_workers)
        if (w.thread.joinable())
            w.thread.join();
    // Reporter calls that came too late for the run are dropped.
    m_events.clear();
    m_workers.clear();
}

void UploadRun::deleteObsolete(const Plan& plan, const RemoteFolder& copies)
{
    Link& link = *m_links[0];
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
        list += kCrLf +
                QStringLiteral("with their %1 display copies in %2").arg(copyCount).arg(kCopiesFolder) +
                kCrLf;
    const bool first =
        critical(2, QStringLiteral(" DELETE OBSOLETE IMAGES ?"),
                 QStringLiteral("Do you want to delete obsolute images from the web server?") + kCrLf +
                     kCrLf +
                     QStringLiteral("These %1 images are on the web server but not in this slideshow:")
                         .arg(plan.obsolete.size()) +
                     kCrLf + kCrLf + list) == Prompter::Answer::Yes;
    const bool second =
        first &&
        critical(
            2, QStringLiteral("CRITICAL WARNING!"),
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
        if (cancelled() || lost())
            break;
        m_reporter.status(QStringLiteral(" Deleting Obsolete Image File: ") + name +
                          QStringLiteral(" from website..."));
        done += step;
        m_reporter.progress(Percent(done));
        FtpResult r = enter(link, QString());
        if (r)
            r = link.ftp.remove(name);
        if (!r && r.connectionLost && again(link, r))
            r = link.ftp.remove(name);
        if (r) {
            m_result.DeletedImages += Line_Of(name);
            m_record.remove(name);
        } else {
            m_result.Failed << name + QStringLiteral(" (delete)");
            continue;
        }
        for (const QString& copy : copiesOf.value(name)) {
            FtpResult c = enter(link, kCopiesFolder);
            if (c)
                c = link.ftp.remove(copy);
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
    if (const QString problem = RemoteFolder_Problem(m_in.remoteFolder); !problem.isEmpty())
        return brokeOff(problem);
    if (const QString failed = logIn(); !failed.isEmpty())
        return brokeOff(failed);
    RemoteFolder main;
    RemoteFolder copies;
    RemoteFolder layout;
    if (const QString failed = listSite(main, copies, layout); !failed.isEmpty())
        return brokeOff(failed);
    Plan plan = makePlan(main, copies, layout);
    int neededFailed = sendPooled(plan);
    publishPage(plan, neededFailed);
    // 5. Obsolete pictures go only once the new page no longer names them.
    if (m_result.PagePublished && !plan.obsolete.isEmpty() && !cancelled() && !lost())
        deleteObsolete(plan, copies);
    return finish();
}

QString UploadRun::logIn()
{
    Link& first = *m_links[0];
    m_reporter.status(QStringLiteral(" Connecting to website..."));
    m_reporter.wait(m_in.pause);
    // A failed login used to let every transfer fail and still end in
    // "completed": it is a failure of the whole run.
    FtpResult login = first.ftp.login();
    if (!login && login.connectionLost)
        login = again(first, login);
    m_result.Login = login;
    if (!login)
        return QStringLiteral("Could not log in to the web server: ") + login.error;
    m_result.TlsUsed = first.ftp.tlsInUse();
    m_result.PasswordInClear = first.ftp.passwordSentInClear();
    return {};
}

QString UploadRun::listSite(RemoteFolder& main, RemoteFolder& copies, RemoteFolder& layout)
{
    Link& first = *m_links[0];
    m_reporter.status(QStringLiteral(" Retrieving image file list from website..."));
    m_reporter.wait(m_in.pause);
    // A folder published to before is almost surely there: its listing
    // alone says so, a round trip less than changing to it first. A fresh
    // site's folder is not listed blind (a refused listing can cost the
    // connection).
    QList<FtpEntry> found;
    FtpResult there =
        m_record.isEmpty() ? FtpResult::failure(QString()) : first.ftp.enterListed(m_in.remoteFolder, found);
    const bool listedThere = there.ok;
    if (listedThere)
        RemoteFolder_Fill(main, found);
    else if (!there.cancelled)
        there = first.ftp.changeFolder(m_in.remoteFolder);
    if (listedThere) {
        first.inFolder = true;
        first.folder.clear();
    } else if (there) {
        first.inFolder = true;
        first.folder.clear();
        there = list(first, QString(), main);
    } else if (!there.connectionLost && !there.cancelled) {
        // The slideshow's folder, made level by level on a fresh site,
        // where it then holds nothing to list.
        there = enter(first, QString());
        if (there)
            RemoteFolder_Fill(main, {});
    } else {
        there = list(first, QString(), main);
    }
    if (!there) {
        if (cancelled())
            return QStringLiteral("The upload was cancelled.");
        return QStringLiteral("The folder ") + m_in.remoteFolder +
               QStringLiteral(" could not be opened or made on the web server: ") + there.error;
    }
    const auto listed = [&main](const char* folder) {
        return std::any_of(main.entries.cbegin(), main.entries.cend(),
                           [folder](const FtpEntry& e) { return e.name == QLatin1String(folder); });
    };
    const bool copiesListed = listed(kDisplayCopiesFolder);
    const bool layoutListed = listed("_layout");
    // A folder the site lacks is made once here, so no connection has to
    // find it missing.
    if (!layoutListed)
        (void)first.ftp.makeFolder(m_in.remoteFolder + kLayoutFolder);
    if (!copiesListed &&
        QFileInfo(Local_Path(m_in.slideshowFolder, QString::fromLatin1(kDisplayCopiesFolder))).isDir())
        (void)first.ftp.makeFolder(m_in.remoteFolder + kCopiesFolder);

    // Both folders are listed: a file removed there by hand (or lost in a
    // move of the site) goes again, even though the publish record holds it.
    if (copiesListed)
        (void)list(first, kCopiesFolder, copies);
    if (layoutListed)
        (void)list(first, kLayoutFolder, layout);
    return {};
}

Plan UploadRun::makePlan(const RemoteFolder& main, const RemoteFolder& copies, const RemoteFolder& layout)
{
    Link& first = *m_links[0];
    Planner planner(m_in, m_record);
    Plan plan = planner.make(main, copies, layout, [this, &first](const Item& it) -> qint64 {
        return enter(first, it.folder) ? first.ftp.sizeOf(it.name) : -1;
    });
    m_result.Refused = plan.refused + plan.missing;
    m_result.UpToDate = int(plan.upToDate.size());
    for (const Item& it : std::as_const(plan.upToDate))
        m_record.set(it.key(), it.now);
    for (const QString& refused : std::as_const(m_result.Refused))
        m_result.Failed << refused;

    // What an earlier, broken-off run left under temporary names is Pelmark's own.
    for (const QString& name : std::as_const(plan.staleMain))
        if (enter(first, QString()))
            (void)first.ftp.remove(name);
    for (const QString& name : std::as_const(plan.staleCopies))
        if (enter(first, kCopiesFolder))
            (void)first.ftp.remove(name);
    return plan;
}

int UploadRun::sendPooled(Plan& plan)
{
    const double pause = m_in.pause;
    // 1 to 3: the pictures, the display copies and their script, the layout
    // files, handed out in this order to whichever connection is free; the
    // further connections log in now, while the first one starts.
    int pooled = int(plan.images.size() + plan.copies.size());
    for (const Item& it : std::as_const(plan.layout))
        pooled += it.kept ? 0 : 1;
    if (pooled > 0) {
        poolStart();
        poolGrow(pooled);
    }
    int neededFailed = int(plan.refused.size());
    QSet<QString> sentImages;
    int imagesDone = 0;
    int copiesDone = 0;
    enum Phase
    {
        Images,
        Copies,
        Layout
    } phase = Images;
    const double step = plan.images.isEmpty() ? 0 : 100.0 / double(plan.images.size());
    m_reporter.status(QStringLiteral(" Uploading New Image Files to website..."));
    m_reporter.wait(pause);
    m_reporter.progress(0);
    bool going = true;
    const auto hand = [&](Item* item, const QString& status, std::function<void(bool ok)> after) {
        if (!going || cancelled() || lost())
            return going = false;
        const int i = waitIdle();
        if (i < 0 || cancelled() || lost())
            return going = false;
        if (!status.isEmpty()) {
            m_reporter.status(status);
            m_reporter.wait(pause);
            if (cancelled() || lost())
                return going = false;
        }
        (void)give(i, [this, item, after](Link& link) -> std::function<void()> {
            const Outcome out = send(link, *item);
            return [this, item, out, after] {
                if (out.ok) {
                    m_result.Sent << item->key();
                    m_record.set(item->key(), item->now);
                    if (out.stripped)
                        ++m_result.LocationRemoved;
                } else if (out.failed) {
                    m_result.Failed << item->key();
                }
                after(out.ok);
            };
        });
        return true;
    };
    for (Item& it : plan.images) {
        if (!hand(&it, QStringLiteral(" Uploading Image File: ") + it.name + QStringLiteral(" to website..."),
                  [&, item = &it](bool ok) {
                      if (ok) {
                          sentImages.insert(item->name);
                          ++(item->exists ? m_result.ChangedImages : m_result.NewImages);
                          ++imagesDone;
                          if (phase == Images)
                              m_reporter.progress(Percent(imagesDone * step));
                      } else {
                          ++neededFailed;
                      }
                  }))
            break;
    }
    if (!plan.copies.isEmpty() && going && !cancelled() && !lost()) {
        phase = Copies;
        m_reporter.status(QStringLiteral(" Uploading display copies to .../") + kCopiesFolder +
                          QStringLiteral(" folder..."));
        m_reporter.progress(0);
        for (Item& it : plan.copies) {
            if (!hand(&it, QString(), [&](bool ok) {
                    if (ok)
                        ++m_result.DisplayCopies;
                    else
                        ++neededFailed;
                    ++copiesDone;
                    if (phase == Copies)
                        m_reporter.progress(Percent(100.0 * copiesDone / double(plan.copies.size())));
                }))
                break;
        }
    }
    if (going && !cancelled() && !lost()) {
        phase = Layout;
        m_reporter.status(QStringLiteral(" Uploading layout files to .../_layout/ folder..."));
        m_reporter.wait(pause);
        m_reporter.progress(0);
        for (Item& it : plan.layout) {
            if (it.kept) {
                m_record.set(it.key(), it.now);
                ++m_result.LayoutFiles;
                ++m_result.LayoutUpToDate;
                m_reporter.progress(Percent(m_result.LayoutFiles * 10));
                continue;
            }
            if (!hand(&it, QString(), [&](bool ok) {
                    if (ok) {
                        ++m_result.LayoutFiles;
                        m_reporter.progress(Percent(m_result.LayoutFiles * 10));
                    } else {
                        ++neededFailed;
                    }
                }))
                break;
        }
    }
    // Every file the page needs has arrived (or failed) before it goes.
    drain();
    poolEnd(false);

    for (const Item& it : std::as_const(plan.images))
        if (sentImages.contains(it.name))
            m_result.UploadedImages += Line_Of(it.name);
    if (m_result.UploadedImages.isEmpty())
        m_result.UploadedImages =
            plan.remoteImages > 0 ? Line_Of(QStringLiteral("None")) : QStringLiteral("None") + kCrLf;
    return neededFailed;
}

void UploadRun::publishPage(Plan& plan, int neededFailed)
{
    // 4. The page and its script, last, over one connection, and only when
    // all they need is there.
    if (cancelled() || lost())
        return;
    Link& first = *m_links[0];
    m_reporter.status(QStringLiteral(" Uploading System Files..."));
    m_reporter.wait(m_in.pause);
    m_reporter.progress(0);
    for (Item& it : plan.system) {
        if (cancelled() || lost())
            break;
        const bool page = it.name != QLatin1String("index.htm");
        if (page && neededFailed > 0)
            break;
        bool ok = it.kept;
        if (it.kept) {
            m_record.set(it.key(), it.now);
            ++m_result.SystemUpToDate;
        } else {
            const Outcome out = send(first, it);
            ok = out.ok;
            if (out.ok) {
                m_result.Sent << it.key();
                m_record.set(it.key(), it.now);
            } else if (out.failed) {
                m_result.Failed << it.key();
            }
        }
        if (ok)
            ++m_result.SystemFiles;
        else if (page)
            ++neededFailed;
        m_reporter.progress(Percent(m_result.SystemFiles * 33.33));
    }
    m_result.PagePublished = m_result.SystemFiles == 3;
    if (!m_result.PagePublished && !cancelled() && !lost()) {
        m_result.PageWithheld =
            neededFailed > 0 ? QStringLiteral("%1 file(s) it needs could not be sent").arg(neededFailed)
                             : QStringLiteral("the page could not be sent");
    }
}

int UploadRun::finish()
{
    Link& first = *m_links[0];
    QString recordError;
    if (!m_record.save(&recordError))
        m_result.Failed << QStringLiteral("the publish record: ") + recordError;

    if (cancelled()) {
        m_result.Cancelled = true;
        m_result.PageWithheld = QStringLiteral("the upload was cancelled");
        poolEnd(true);
        first.ftp.close();
        m_reporter.status(QStringLiteral(" Upload cancelled..."));
        return m_result.SystemFiles + m_result.LayoutFiles;
    }
    if (lost())
        return brokeOff(
            QStringLiteral("The connection to the web server was lost and could not be made again: ") +
            m_lostWhy.error);

    m_reporter.status(QStringLiteral(" Closing connection to website..."));
    m_reporter.wait(m_in.pause);
    poolEnd(true);
    first.ftp.close();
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

QString UploadTemp_Name(const QString& name)
{
    return kTempPrefix + name;
}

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
                    QStringLiteral(
                        " showed another certificate than the one you trusted for it. Nothing was sent, "
                        "not even your password.") +
                    kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint shown now:") + kCrLf +
                    failed.certificateFingerprint + kCrLf + kCrLf +
                    QStringLiteral(
                        "Someone may stand between you and your website. Trust the new certificate only "
                        "when your web host tells you it renewed it and its fingerprint is this one.") +
                    kCrLf + kCrLf + QStringLiteral("Trust the new certificate for this server?")};
    if (failed.certificateUntrusted)
        return {
            QStringLiteral(" UNTRUSTED CERTIFICATE !"),
            QStringLiteral("The web server ") + server +
                QStringLiteral(" encrypts the connection with a certificate that no authority known to this "
                               "computer vouches for (a self-signed one, as small hosts often use). Nothing "
                               "was sent, not even your password.") +
                kCrLf + kCrLf + QStringLiteral("SHA-256 fingerprint:") + kCrLf +
                failed.certificateFingerprint + kCrLf + kCrLf +
                QStringLiteral(
                    "Compare it with the fingerprint your web host gives you. Trust this certificate "
                    "for this server from now on?")};
    if (failed.tlsRefusedAfterSeen)
        return {
            QStringLiteral(" PASSWORD NOT ENCRYPTED !"),
            QStringLiteral("The web server ") + server +
                QStringLiteral(" offered encryption before, and does not now. Your password was not sent.") +
                kCrLf + kCrLf +
                QStringLiteral(
                    "Someone may stand between you and your website. Send the password unencrypted "
                    "this time?")};
    return {};
}

bool Internet_CheckConnection(const FtpLogin& login, double pause, UploadReporter& reporter,
                              ConnectionCheck* check)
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
    RemoteFolder layout;
    QList<FtpEntry> entries;
    // Nothing is made on the server: a missing folder is a plan to make it.
    if (ftp.changeFolder(input.remoteFolder) && ftp.list(entries)) {
        RemoteFolder_Fill(main, entries);
        const auto has = [&entries](const char* folder) {
            return std::any_of(entries.cbegin(), entries.cend(),
                               [folder](const FtpEntry& e) { return e.name == QLatin1String(folder); });
        };
        const bool hasCopies = has(kDisplayCopiesFolder);
        const bool hasLayout = has("_layout");
        if (hasCopies && ftp.listFolder(input.remoteFolder + kCopiesFolder, entries))
            RemoteFolder_Fill(copies, entries);
        if (hasLayout && ftp.listFolder(input.remoteFolder + kLayoutFolder, entries))
            RemoteFolder_Fill(layout, entries);
    } else {
        plan.folderMissing = true;
    }
    Planner planner(input, record);
    const Plan p = planner.make(main, copies, layout, [&ftp, &input](const Item& it) -> qint64 {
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
    for (const QList<Item>* files : {&p.layout, &p.system})
        for (const Item& it : *files)
            if (!it.kept) {
                plan.pageFiles << it.key();
                plan.bytes += QFileInfo(it.local).size();
                plan.sizes.insert(it.key(), QFileInfo(it.local).size());
            }
    plan.remove = p.obsolete;
    plan.refused = p.refused + p.missing;
    plan.upToDate = int(p.upToDate.size());
    return FtpResult::success();
}

namespace {

// "03 files", and how many of them were already there: "14 files (2 sent,
// 12 already up to date)".
QString Files_Count(int inPlace, int upToDate)
{
    QString text = QStringLiteral("%1").arg(inPlace, 2, 10, QLatin1Char('0')) + QStringLiteral(" files");
    if (upToDate > 0)
        text += QStringLiteral(" (%1 sent, %2 already up to date)").arg(inPlace - upToDate).arg(upToDate);
    return text;
}

} // namespace

QString UploadResult_Text(const UploadResult& r)
{
    QString text;
    if (r.Cancelled)
        text += QStringLiteral("THE UPLOAD WAS CANCELLED: the published page stays as it was. ") +
                QStringLiteral("A later upload sends the rest.") + kCrLf + kCrLf;
    else if (!r.PagePublished && !r.PageWithheld.isEmpty())
        text += QStringLiteral("THE PAGE WAS NOT PUBLISHED: ") + r.PageWithheld +
                QStringLiteral("; visitors still see the previous version.") + kCrLf + kCrLf;
    text +=
        (r.Cancelled ? QStringLiteral("Before the cancel, the following operations were performed:     ")
                     : QStringLiteral("Uploading completed! The following operations were performed:     ")) +
        kCrLf + kCrLf + QStringLiteral("UPLOADED SYSTEM FILES: ") + kTab +
        Files_Count(r.SystemFiles, r.SystemUpToDate) + kCrLf + kCrLf +
        QStringLiteral("UPLOADED LAYOUT FILES: ") + kTab + Files_Count(r.LayoutFiles, r.LayoutUpToDate) +
        kCrLf + kCrLf + QStringLiteral("UPLOADED IMAGE FILES: ");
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
