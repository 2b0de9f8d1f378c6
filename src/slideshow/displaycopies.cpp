#include "slideshow/displaycopies.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "platform/fileops.h"
#include "platform/folderlisting.h"
#include "platform/foldervisit.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// What a copy was made from and what came of it: one manifest line.
struct CopyRecord
{
    qint64 bytes = -1;
    qint64 modified = 0; // ms since the epoch
    QSize thumbBox;
    QSize displayBox;
    QSize original;
    QSize thumb;
    QSize small;
    QSize large;
    bool webp = false; // WebP copies stand beside the JPEG ones
};

void Size_AppendText(QByteArray& out, const QSize& s)
{
    if (!s.isValid() || s.isEmpty()) {
        out += "0x0";
        return;
    }
    out += QByteArray::number(s.width());
    out += 'x';
    out += QByteArray::number(s.height());
}

QSize Size_Parse(QByteArrayView text)
{
    const qsizetype x = text.indexOf('x');
    if (x < 0)
        return {};
    bool okW = false;
    bool okH = false;
    const int w = text.first(x).toInt(&okW);
    const int h = text.sliced(x + 1).toInt(&okH);
    return okW && okH && w > 0 && h > 0 ? QSize(w, h) : QSize();
}

// The manifest's records by picture name. Parsed from the bytes as they
// are, a line at a time: for a slideshow of thousands of pictures a text copy
// of the whole file and a list of its lines would weigh more than the records.
// bytes (when given) gets the file as read, so that a save can tell whether
// it would write the same again.
QHash<QString, CopyRecord> Manifest_Read(const QString& path, QByteArray* bytes = nullptr)
{
    QHash<QString, CopyRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray all = file.readAll();
    if (bytes)
        *bytes = all;
    QByteArrayView fields[11];
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArrayView line = QByteArrayView(all).sliced(start, end - start).trimmed();
        start = end + 1;
        int n = 0;
        for (qsizetype from = 0; n < 11;) {
            const qsizetype tab = line.indexOf('\t', from);
            fields[n++] = tab < 0 ? line.sliced(from) : line.sliced(from, tab - from);
            if (tab < 0)
                break;
            from = tab + 1;
        }
        if (n != 9 && n != 10)
            continue; // a damaged line only costs a remake of that picture
        CopyRecord r;
        r.bytes = fields[1].toLongLong();
        r.modified = fields[2].toLongLong();
        r.thumbBox = Size_Parse(fields[3]);
        r.displayBox = Size_Parse(fields[4]);
        r.original = Size_Parse(fields[5]);
        r.thumb = Size_Parse(fields[6]);
        r.small = Size_Parse(fields[7]);
        r.large = Size_Parse(fields[8]);
        r.webp = n == 10 && fields[9] == "webp";
        records.insert(QString::fromUtf8(fields[0]), r);
    }
    return records;
}

// Written beside the file and renamed over it only when whole: a full disk
// leaves the old file, never an empty one.
bool Text_WriteAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    QString error;
    if (!BinaryFile_Write(path, bytes, &error)) {
        *reason = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

// Whether the file at path holds exactly bytes (read only when the sizes
// agree).
bool File_HoldsExactly(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

// The first number of "width:" in a CSS rule "selector { ... }", 0 when none.
int CssRule_Width(const QString& css, const QString& selector)
{
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch m = rule.match(css);
    if (!m.hasMatch())
        return 0;
    static const QRegularExpression width(QStringLiteral("(?:^|[;\\s])width\\s*:\\s*(\\d+)px"));
    const QRegularExpressionMatch w = width.match(m.captured(1));
    return w.hasMatch() ? w.captured(1).toInt() : 0;
}

int Px_Value(const QString& text, int fallback)
{
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    const int v = m.hasMatch() ? m.captured(1).toInt() : 0;
    return v >= 50 && v <= 4000 ? v : fallback;
}

// What the folder listing says of one file: its size and modification time.
struct OriginalStamp
{
    qint64 bytes = 0;
    qint64 modified = 0; // milliseconds since the epoch
};

// The copies a folder holds, read once, by the name they were made from: a
// copy "k_REST" files under REST (kind k in the low bits), a WebP copy
// "k_NAME.webp" under NAME (kind k in the high bits). The copies of a JPEG
// picture of either form share its own name as key, so a save of thousands of
// pictures holds one key a picture rather than a name per copy, and looks up
// each picture's copies with its own name, without making their names.
// Files of no copy's form ("T_…", "x_…") are kept aside by name: only the
// clean-up looks at them.
struct CopiesIndex
{
    static constexpr quint8 Thumb = 1;
    static constexpr quint8 Small = 2;
    static constexpr quint8 Large = 4;
    static constexpr int WebpShift = 3;
    QHash<QString, quint8> kinds;
    QStringList others;
};

quint8 CopyKind_Bit(QChar kind)
{
    return kind == u't' ? CopiesIndex::Thumb : kind == u'm' ? CopiesIndex::Small : CopiesIndex::Large;
}

bool Name_IsJpeg(QStringView name)
{
    return name.endsWith(u".jpg", Qt::CaseInsensitive) || name.endsWith(u".jpeg", Qt::CaseInsensitive);
}

// The index of the copies in folder, read as the folder is.
CopiesIndex CopiesIndex_Of(const QString& folder)
{
    CopiesIndex index;
    Folder_VisitFileNames(folder, [&index](const QString& file) {
        const QChar kind = file.size() >= 3 ? file.at(0) : QChar();
        if (file.size() < 3 || file.at(1) != u'_' || (kind != u't' && kind != u'm' && kind != u'l')) {
            index.others.append(file);
            return;
        }
        const bool webp = file.endsWith(QLatin1String(".webp"));
        const QString key = webp ? file.sliced(2, file.size() - 7) : file.sliced(2);
        index.kinds[key] |= quint8(CopyKind_Bit(kind) << (webp ? CopiesIndex::WebpShift : 0));
    });
    return index;
}

// Whether the index holds the copies of kinds (bits) made from name: the
// JPEG copies ("k_" and the name, ".jpg" after it unless it is a JPEG) or,
// with webp, the WebP ones.
bool CopiesIndex_Holds(const CopiesIndex& index, const QString& name, quint8 kinds, bool webp)
{
    const auto it = webp || Name_IsJpeg(name) ? index.kinds.constFind(name)
                                              : index.kinds.constFind(name + QLatin1String(".jpg"));
    const quint8 wanted = quint8(kinds << (webp ? CopiesIndex::WebpShift : 0));
    return it != index.kinds.constEnd() && (it.value() & wanted) == wanted;
}

bool Record_IsCurrent(const CopyRecord* r, const OriginalStamp& original, const QSize& thumbBox,
                      const QSize& displayBox, const CopiesIndex& copies, const QString& name, bool webp)
{
    if (!r || r->bytes != original.bytes || r->modified != original.modified || r->thumbBox != thumbBox ||
        r->displayBox != displayBox || r->small.isEmpty() || r->thumb.isEmpty() || (webp && !r->webp))
        return false;
    // A save of thousands of pictures looks up three copies each: one reading
    // of the copies' folder does for all, rather than three stats a picture.
    const quint8 kinds =
        quint8(CopiesIndex::Thumb | CopiesIndex::Small | (r->large.isEmpty() ? 0 : CopiesIndex::Large));
    if (r->webp && !CopiesIndex_Holds(copies, name, kinds, true))
        return false;
    return CopiesIndex_Holds(copies, name, kinds, false);
}

// Whether a copy of kind made from original is one to keep: original is one
// of the pictures of records, and a large copy only where one was made.
bool Copy_IsWanted(const QHash<QString, CopyRecord>& records, const QString& original, quint8 kind, bool webp)
{
    const auto it = records.constFind(original);
    return it != records.constEnd() && (!webp || it.value().webp) &&
           (kind != CopiesIndex::Large || !it.value().large.isEmpty());
}

// The files of the index that are copies no picture of records keeps. The
// original's name is read back from the copy's (two forms at most) rather
// than listing every wanted name, which for thousands of pictures would be a
// second set of all the copies. Files of no copy's form are returned too:
// the caller tells by their names which of them to remove.
QStringList CopiesIndex_Unwanted(const CopiesIndex& index, const QHash<QString, CopyRecord>& records)
{
    QStringList unwanted = index.others;
    for (auto it = index.kinds.constBegin(); it != index.kinds.constEnd(); ++it) {
        const QString& key = it.key();
        for (const quint8 kind : {CopiesIndex::Thumb, CopiesIndex::Small, CopiesIndex::Large}) {
            const QChar letter = kind == CopiesIndex::Thumb ? u't' : kind == CopiesIndex::Small ? u'm' : u'l';
            if ((it.value() & (kind << CopiesIndex::WebpShift)) && !Copy_IsWanted(records, key, kind, true))
                unwanted.append(QString(letter) + u'_' + key + QLatin1String(".webp"));
            if (!(it.value() & kind))
                continue;
            // "k_NAME" of a JPEG, or else "k_NAME.jpg" of any other picture.
            bool wanted = false;
            if (Name_IsJpeg(key) && records.contains(key))
                wanted = Copy_IsWanted(records, key, kind, false);
            else if (key.endsWith(QLatin1String(".jpg")) && !Name_IsJpeg(QStringView(key).chopped(4)))
                wanted = Copy_IsWanted(records, key.chopped(4), kind, false);
            if (!wanted)
                unwanted.append(QString(letter) + u'_' + key);
        }
    }
    return unwanted;
}

// name as a JSON string: quotes, backslashes and control characters
// escaped, everything else as UTF-8.
void JsonString_Append(QByteArray& out, const QString& name)
{
    out += '"';
    for (const char c : name.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

QString Html_Escape(const QString& text)
{
    QString s = text;
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    return s;
}

// The character references the legend codec leaves alone: numbers and the
// markup characters (&amp; last, so "&amp;lt;" stays text).
QString Html_Decode(const QString& text)
{
    // Most legends hold no reference at all: they come back shared.
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]{1,6}|[0-9]{1,7});"));
    QString s;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = numeric.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        s += text.mid(last, m.capturedStart() - last);
        const QString n = m.captured(1);
        bool ok = false;
        const uint code = n.startsWith(u'x') ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
            s += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        else
            s += m.captured(0);
        last = m.capturedEnd();
    }
    s += text.mid(last);
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// A name as part of an address: the characters that would end or change it
// percent-encoded, the rest (letters outside ASCII included) as they are.
QString Url_Escape(const QString& name)
{
    // Letters, digits, "-._~" and "/" stay as they are: most names are made
    // of nothing else and come back shared.
    const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'-' || u == u'.' || u == u'_' || u == u'~' || u == u'/';
    });
    if (plain)
        return name;
    return QString::fromUtf8(QUrl::toPercentEncoding(name, "/"));
}

// Whether name is one Pelmark writes into the copies folder: a copy, the
// manifest or the script of sizes (and their scratch files).
bool CopiesFolder_IsOwnName(const QString& name)
{
    // Names are looked up without regard to case (Folder_EntryPath): so are they here.
    static const QRegularExpression copyName(QStringLiteral("^[tml]_.+"),
                                             QRegularExpression::CaseInsensitiveOption);
    return copyName.match(name).hasMatch() ||
           name.startsWith(QString::fromLatin1(kDisplayCopiesManifest), Qt::CaseInsensitive) ||
           name.startsWith(QString::fromLatin1(kDisplayCopiesScript), Qt::CaseInsensitive);
}

// Removes the symbolic links of the copies folder that stand under one of
// Pelmark's own names, so no write goes through them. False, with the
// reason, when one cannot be removed.
bool OwnLinks_Remove(const QString& folder, QString* reason)
{
    // Thousands of copies: the folder's own record of kinds, not a stat each.
    for (const QString& name : Folder_LinkNames(folder)) {
        if (!CopiesFolder_IsOwnName(name))
            continue;
        const QString path = folder + u'/' + name;
        if (!QFile::remove(path)) {
            *reason = path +
                      QStringLiteral(": a symbolic link stands where Pelmark writes its display copy, and it "
                                     "cannot be removed.");
            return false;
        }
    }
    return true;
}

} // namespace

void DisplayCopyMaker_Attach(StatusLine& status, DisplayCopyMaker* maker)
{
    if (DisplayCopyMaker* old = const_cast<DisplayCopyMaker*>(DisplayCopyMaker_Of(status)))
        delete old;
    if (maker)
        maker->setParent(&status);
}

const DisplayCopyMaker* DisplayCopyMaker_Of(const StatusLine& status)
{
    return status.findChild<DisplayCopyMaker*>(QString(), Qt::FindDirectChildrenOnly);
}

DisplayCopiesJob::~DisplayCopiesJob()
{
    stop();
}

bool DisplayCopiesJob::start(const DisplayCopyMaker& maker, QList<DisplayCopyJob> pictures)
{
    return run([this, maker = &maker, pictures = std::move(pictures)]() -> std::function<void()> {
        // The pool is this run's own: the pictures are made several at once,
        // and this thread counts them meanwhile.
        QThreadPool pool;
        QMutex lock;
        std::atomic<int> done{0};
        const std::atomic<bool>& cancel = cancelFlag();
        const qsizetype total = pictures.size();
        QList<DisplayCopyOutcome> outcomes(total);
        for (qsizetype i = 0; i < total; ++i) {
            pool.start([&, i] {
                DisplayCopyOutcome outcome;
                if (cancel)
                    outcome.reason = QStringLiteral("not made: the copies were cancelled.");
                else
                    outcome = maker->make(pictures.at(i));
                {
                    const QMutexLocker guard(&lock);
                    outcomes[i] = std::move(outcome);
                }
                ++done;
            });
        }
        int shown = -1;
        while (!pool.waitForDone(50)) {
            if (done != shown) {
                shown = done;
                reportStatus(
                    QStringLiteral(" Making display copies: %1 of %2 pictures...").arg(shown).arg(total));
                reportProgress(int(qint64(shown) * 100 / total));
            }
        }
        int made = 0;
        for (const DisplayCopyOutcome& o : std::as_const(outcomes))
            made += o.ok ? 1 : 0;
        return [this, made, outcomes = std::move(outcomes)] {
            m_outcomes = outcomes;
            emit finished(made);
        };
    });
}

QString DisplayCopy_WebpName(const QString& original, QChar kind)
{
    return QString(kind) + u'_' + original + QStringLiteral(".webp");
}

QString DisplayCopy_Name(const QString& original, QChar kind)
{
    const QString lower = original.toLower();
    const bool jpeg = lower.endsWith(QStringLiteral(".jpg")) || lower.endsWith(QStringLiteral(".jpeg"));
    return QString(kind) + u'_' + original + (jpeg ? QString() : QStringLiteral(".jpg"));
}

QSize DisplayCopies_ThumbBox(const SlideshowDocument& document)
{
    int w = CssRule_Width(document.ss.CSStext, QStringLiteral("#thumbnails img"));
    if (w <= 0)
        w = 60;
    // Twice the width for sharp screens, and never below the quarter of a
    // phone screen the narrow layout gives a thumbnail.
    const int edge = qMax(2 * w, 200);
    return QSize(edge, 2 * edge);
}

QSize DisplayCopies_DisplayBox(const SlideshowDocument& document)
{
    return QSize(Px_Value(document.layout.LegendWidthValue, 720),
                 Px_Value(document.layout.MaximumImageHeight, 780));
}

QString Legend_AltText(const QString& legend, const QString& fileName)
{
    QString s = legend;
    const qsizetype suffix = s.indexOf(QStringLiteral("<br><font style='font-size:"), 0, Qt::CaseInsensitive);
    if (suffix >= 0)
        s.truncate(suffix);
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    if (s.contains(u'<')) { // both patterns begin with it
        s.replace(br, QStringLiteral(" "));
        s.remove(tag);
    }
    s = Html_Decode(Text_ConvertEntities(s, false)).simplified();
    static const QRegularExpression defaultLegend(QStringLiteral("^legend\\.*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (s.isEmpty() ||
        (s.startsWith(QLatin1String("legend"), Qt::CaseInsensitive) && defaultLegend.match(s).hasMatch()))
        return fileName;
    return s;
}

namespace {

// Makes the copies folder ready to be written: a real folder, no link of
// Pelmark's names in it. False, with the reason in result, when it cannot be.
bool CopiesFolder_Prepare(const QString& folder, DisplayCopiesResult& result)
{
    // Pelmark writes into this folder only its own files, remade from the
    // originals at every save. A symbolic link there (the folder itself, or
    // a file named as one of Pelmark's) would have them written wherever it
    // leads, outside the slideshow too: the link is replaced by a real folder
    // or file. That loses nothing: what the link led to is never touched, and
    // the link only stood where Pelmark's own copy belongs.
    QString why;
    if (QFileInfo(folder).isSymLink() && !QFile::remove(folder)) {
        result.ok = false;
        result.reason =
            folder + QStringLiteral(": a symbolic link stands where the folder of the display copies "
                                    "belongs, and it cannot be removed.");
        return false;
    }
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        result.ok = false;
        result.reason = folder + QStringLiteral(": the folder of the display copies cannot be made.");
        return false;
    }
    if (!OwnLinks_Remove(folder, &why)) {
        result.ok = false;
        result.reason = why;
        return false;
    }
    return true;
}

// The copies made on their job, waited for on this thread, without running
// the event loop: nothing the user does can start another command in the
// middle. The job counts on the status line meanwhile. The outcomes come back
// in the jobs' order.
QList<DisplayCopyOutcome> CopyJobs_Run(const DisplayCopyServices& with, const DisplayCopyMaker& maker,
                                       const QList<QPair<QString, DisplayCopyJob>>& jobs)
{
    QList<DisplayCopyJob> pictures;
    pictures.reserve(jobs.size());
    for (const auto& job : jobs)
        pictures.append(job.second);
    DisplayCopiesJob job;
    QObject::connect(&job, &Job::status, &with.status, &StatusLine::setText);
    if (with.watch)
        with.watch(job);
    if (!job.start(maker, std::move(pictures)))
        return QList<DisplayCopyOutcome>(jobs.size());
    job.wait();
    return job.outcomes();
}

// The update, handing back the records it wrote (records), so that the rest
// of a save fills the page from them rather than reading the manifest again.
DisplayCopiesResult Update_Records(const DisplayCopyServices& with, const QStringList& names,
                                   QHash<QString, CopyRecord>* kept)
{
    DisplayCopiesResult result;
    const DisplayCopyMaker* maker = DisplayCopyMaker_Of(with.status);
    if (!maker || with.document.ss.SlideshowFolder.isEmpty())
        return result;
    const QString slideshow = with.document.ss.SlideshowFolder;
    const QString folder = Folder_EntryPath(slideshow, QString::fromLatin1(kDisplayCopiesFolder));
    if (!CopiesFolder_Prepare(folder, result))
        return result;
    const QString manifestPath = Folder_EntryPath(folder, QString::fromLatin1(kDisplayCopiesManifest));
    QByteArray manifestBefore;
    QHash<QString, CopyRecord> old = Manifest_Read(manifestPath, &manifestBefore);
    const QSize thumbBox = DisplayCopies_ThumbBox(with.document);
    const QSize displayBox = DisplayCopies_DisplayBox(with.document);
    const bool webp = maker->makesWebp();

    // The slideshow folder as a command that holds its listing read it, else
    // read now; names are matched exactly, as the file system does.
    FolderListing fresh;
    const FolderListing& slideshowListing = with.files.listingOf(slideshow, fresh);
    const CopiesIndex copiesBefore = CopiesIndex_Of(folder);

    // GIFs keep their animation only as originals, so they are shown as such.
    QStringList listed;
    QSet<QString> seen;
    QHash<QString, CopyRecord> records;
    QList<QPair<QString, DisplayCopyJob>> jobs;
    QList<OriginalStamp> jobStamps;
    seen.reserve(names.size());
    records.reserve(names.size());
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive) || seen.contains(name))
            continue;
        // The listing's own index finds the file: the exact name first.
        const FolderListing::Entry* file = slideshowListing.findFile(name);
        if (!file)
            continue;
        OriginalStamp stamp{file->size, file->modifiedSecs * 1000 + file->modifiedMsecs};
        if (file->name != name) {
            // A name listed in other letter case than on disk still finds its
            // file, as everywhere else in a slideshow.
            const QFileInfo original(Folder_EntryPath(slideshow, name));
            if (!original.isFile())
                continue;
            stamp = OriginalStamp{original.size(), original.lastModified().toMSecsSinceEpoch()};
        }
        seen.insert(name);
        listed.append(name);
        const auto it = old.constFind(name);
        const CopyRecord* r = it != old.constEnd() ? &it.value() : nullptr;
        if (Record_IsCurrent(r, stamp, thumbBox, displayBox, copiesBefore, name, webp)) {
            records.insert(name, *r);
            ++result.kept;
            continue;
        }
        DisplayCopyJob job;
        job.source = Folder_EntryPath(slideshow, name);
        // The copies' paths are found below, for all the jobs in one pass.
        job.thumbBox = thumbBox;
        job.displayBox = displayBox;
        jobs.append({name, job});
        jobStamps.append(stamp);
    }

    // The copies' paths, each as the folder spells it when it holds the
    // name in other letter case: one pass over the folder for every job (a
    // pass for each copy of each picture costs minutes for a whole slideshow).
    if (!jobs.isEmpty()) {
        QStringList copyNames;
        copyNames.reserve(jobs.size() * 6);
        for (const auto& [name, job] : std::as_const(jobs)) {
            for (const QChar kind : {u't', u'm', u'l'})
                copyNames.append(DisplayCopy_Name(name, kind));
            for (const QChar kind : {u't', u'm', u'l'})
                copyNames.append(webp ? DisplayCopy_WebpName(name, kind) : QString());
        }
        const QStringList paths = Folder_EntryPaths(folder, copyNames);
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            DisplayCopyJob& job = jobs[i].second;
            const qsizetype at = i * 6;
            job.thumbPath = paths.at(at);
            job.smallPath = paths.at(at + 1);
            job.largePath = paths.at(at + 2);
            if (webp) {
                job.thumbWebpPath = paths.at(at + 3);
                job.smallWebpPath = paths.at(at + 4);
                job.largeWebpPath = paths.at(at + 5);
            }
        }
    }

    // What is current has been taken over; the old records go before the
    // pictures are decoded and the new lists are written.
    old = {};

    if (!jobs.isEmpty()) {
        const QList<DisplayCopyOutcome> outcomes = CopyJobs_Run(with, *maker, jobs);
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            const QString& name = jobs.at(i).first;
            const DisplayCopyOutcome& o = outcomes.at(i);
            if (!o.ok) {
                result.ok = false;
                result.failed.append(name);
                result.reason += name + QStringLiteral(": ") + o.reason + QStringLiteral("\n");
                continue;
            }
            const OriginalStamp& original = jobStamps.at(i);
            CopyRecord r;
            r.bytes = original.bytes;
            r.modified = original.modified;
            r.thumbBox = thumbBox;
            r.displayBox = displayBox;
            r.original = o.original;
            r.thumb = o.thumb;
            r.small = o.small;
            r.large = o.large;
            r.webp = o.webp;
            records.insert(name, r);
            ++result.made;
        }
    }

    // Copies of pictures no longer listed (or that no longer need a large
    // copy) go; anything else in the folder is not Pelmark's and stays.
    // A picture whose copies could not be made this time keeps none: stale
    // copies of a changed original would show the old picture.
    const QStringList unwanted =
        CopiesIndex_Unwanted(jobs.isEmpty() ? copiesBefore : CopiesIndex_Of(folder), records);
    static const QRegularExpression copyName(QStringLiteral("^[tml]_.+\\.(jpg|jpeg|webp)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& file : unwanted) {
        if (copyName.match(file).hasMatch() && QFile::remove(Folder_EntryPath(folder, file)))
            ++result.removed;
    }

    // The script names no files: the page derives them from the picture's
    // name, so the data stays small for slideshows of hundreds of pictures.
    // It is written here as it goes, in the slideshow's order: a JSON object
    // built first would hold every picture's sizes a second time.
    // Most saves write what was there: the old manifest's size is the
    // measure of the new one.
    QByteArray manifest;
    manifest.reserve(manifestBefore.size() + 128);
    QByteArray script = QByteArrayLiteral("var jasCopies = {");
    script.reserve(listed.size() * 48 + 32);
    bool first = true;
    for (const QString& name : std::as_const(listed)) {
        const auto it = records.constFind(name);
        if (it == records.constEnd())
            continue;
        const CopyRecord& r = it.value();
        // One line of tab-separated fields, the last "webp" or empty.
        manifest += name.toUtf8();
        manifest += '\t';
        manifest += QByteArray::number(r.bytes);
        manifest += '\t';
        manifest += QByteArray::number(r.modified);
        for (const QSize* size : {&r.thumbBox, &r.displayBox, &r.original, &r.thumb, &r.small, &r.large}) {
            manifest += '\t';
            Size_AppendText(manifest, *size);
        }
        manifest += r.webp ? QByteArrayView("\twebp\n") : QByteArrayView("\t\n");
        if (!first)
            script += ',';
        first = false;
        JsonString_Append(script, name);
        script += ':';
        const int sizes[] = {r.original.width(), r.original.height(), r.thumb.width(), r.thumb.height(),
                             r.small.width(),    r.small.height(),    r.large.width(), r.large.height()};
        char sep = '[';
        for (const int v : sizes) {
            script += sep;
            script += QByteArray::number(v);
            sep = ',';
        }
        if (r.webp)
            script += ",1";
        script += ']';
    }
    script += "};\n";
    QString reason;
    const QString scriptPath = Folder_EntryPath(folder, QString::fromLatin1(kDisplayCopiesScript));
    // With no copy at all and no lists from before (a first save that could
    // make none, on a full disk say) there is nothing to list: no empty lists
    // are left behind. Lists from before are rewritten, empty if need be, so
    // they never name copies that were removed.
    const bool manifestThere = QFileInfo::exists(manifestPath);
    const bool listsNeeded = !records.isEmpty() || manifestThere || QFileInfo::exists(scriptPath);
    // A save that changed no copy writes neither list again: the same bytes
    // would cost a sync and a rename each for nothing, and the upload would
    // see them as new.
    const bool manifestSame = manifestThere && manifest == manifestBefore;
    const bool scriptSame = manifestSame && File_HoldsExactly(scriptPath, script);
    if (listsNeeded && ((!manifestSame && !Text_WriteAtomically(manifestPath, manifest, &reason)) ||
                        (!scriptSame && !Text_WriteAtomically(scriptPath, script, &reason)))) {
        result.ok = false;
        result.reason += reason + QStringLiteral("\n");
    }
    result.reason = result.reason.trimmed();
    if (kept)
        *kept = std::move(records);
    return result;
}

} // namespace

DisplayCopiesResult DisplayCopies_Update(const DisplayCopyServices& with, const QStringList& names)
{
    return Update_Records(with, names, nullptr);
}

namespace {

QHash<QString, CopyRecord> Manifest_OfSlideshow(const SlideshowDocument& document)
{
    const QString folder =
        Folder_EntryPath(document.ss.SlideshowFolder, QString::fromLatin1(kDisplayCopiesFolder));
    return Manifest_Read(Folder_EntryPath(folder, QString::fromLatin1(kDisplayCopiesManifest)));
}

QString PagePicture_Fill(const SlideshowDocument& document, const QString& page, const QString& firstName,
                         const QHash<QString, CopyRecord>& records);
QString Sharing_Fill(const SlideshowDocument& document, const QString& page, const QString& firstName,
                     const QString& siteAddress, const QHash<QString, CopyRecord>& records);
QString PictureList_Fill(const SlideshowDocument& document, const QString& page, const QStringList& names,
                         const QHash<QString, CopyRecord>& records);
QString SiteAddress_Of(const DisplayCopyServices& with);

} // namespace

QString DisplayCopies_PagePicture(const SlideshowDocument& document, const QString& page,
                                  const QString& firstName)
{
    return PagePicture_Fill(document, page, firstName, Manifest_OfSlideshow(document));
}

QString Page_FillSharing(const SlideshowDocument& document, const QString& page, const QString& firstName,
                         const QString& siteAddress)
{
    return Sharing_Fill(document, page, firstName, siteAddress, Manifest_OfSlideshow(document));
}

QString Page_FillPictureList(const SlideshowDocument& document, const QString& page, const QStringList& names)
{
    return PictureList_Fill(document, page, names, Manifest_OfSlideshow(document));
}

namespace {

QString PagePicture_Fill(const SlideshowDocument& document, const QString& page, const QString& firstName,
                         const QHash<QString, CopyRecord>& records)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QStringList lines = page.split(lineBreak);
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QStringLiteral("<img id=\"slide\""))) {
            at = i;
            break;
        }
    }
    // A page that does not load the copies' sizes (made before Pelmark made
    // copies) would show the original right after the copy: it stays as it is.
    if (at < 0 || firstName.isEmpty() || !page.contains(QString::fromLatin1(kDisplayCopiesScript)))
        return page;
    const auto it = records.constFind(firstName);
    QString picture;
    const int index = ImageFileRecords_IndexOf(document, firstName);
    const QString alt = Html_Escape(
        Legend_AltText(index >= 0 ? document.ImageFileRecords.at(index).Legend : QString(), firstName));
    if (it == records.constEnd() || it->small.isEmpty()) {
        picture = QStringLiteral("<img id=\"slide\" src=\"%1\" alt=\"%2\" fetchpriority=\"high\">")
                      .arg(Html_Escape(Url_Escape(firstName)), alt);
    } else {
        const CopyRecord& r = it.value();
        const QString base = QString::fromLatin1(kDisplayCopiesFolder) + u'/';
        const QString small = base + Url_Escape(DisplayCopy_Name(firstName, u'm'));
        QString srcset = small + QStringLiteral(" %1w").arg(r.small.width());
        if (!r.large.isEmpty())
            srcset += QStringLiteral(", ") + base + Url_Escape(DisplayCopy_Name(firstName, u'l')) +
                      QStringLiteral(" %1w").arg(r.large.width());
        picture = QStringLiteral("<img id=\"slide\" src=\"%1\" srcset=\"%2\" sizes=\"(max-width: 760px) "
                                 "calc(100vw - 16px), %3px\" "
                                 "width=\"%4\" height=\"%5\" alt=\"%6\" fetchpriority=\"high\">")
                      .arg(Html_Escape(small), Html_Escape(srcset), QString::number(r.small.width()),
                           QString::number(r.small.width()), QString::number(r.small.height()), alt);
        // Browsers that read WebP take the smaller copies, the others the
        // JPEG ones. A script that does not set the <source> (a js_right.txt
        // of the user's own, older than WebP copies) would leave the first
        // picture showing whatever it shows next: its page gets none.
        if (r.webp && document.ss.RightBlock.contains(QLatin1String("sourceOf"))) {
            QString webp = base + Url_Escape(DisplayCopy_WebpName(firstName, u'm')) +
                           QStringLiteral(" %1w").arg(r.small.width());
            if (!r.large.isEmpty())
                webp += QStringLiteral(", ") + base + Url_Escape(DisplayCopy_WebpName(firstName, u'l')) +
                        QStringLiteral(" %1w").arg(r.large.width());
            picture = QStringLiteral("<picture><source type=\"image/webp\" srcset=\"%1\" sizes=\"(max-width: "
                                     "760px) calc(100vw - 16px), %2px\">")
                          .arg(Html_Escape(webp), QString::number(r.small.width())) +
                      picture + QStringLiteral("</picture>");
        }
    }
    // Only the picture element changes; whatever else the line holds stays.
    static const QRegularExpression slide(
        QStringLiteral("(?:<picture><source [^>]*>)?<img id=\"slide\"[^>]*>(?:</picture>)?"));
    lines[at].replace(slide, picture);
    return lines.join(lineBreak);
}

} // namespace

QStringList DisplayCopies_SlideshowNames(const SlideshowDocument& document, const ImageFileList& files)
{
    // The folder as a command that holds its listing read it, else read now
    // (names and kinds only: a file object per picture would weigh more than
    // the whole legend block). A name in other letter case finds its file;
    // among several such files the first by name is taken.
    FolderListing fresh;
    const FolderListing& listing = files.listingOf(document.ss.SlideshowFolder, fresh);
    QSet<QString> exact;
    QHash<QString, QString> folded;
    exact.reserve(listing.entries().size());
    for (const FolderListing::Entry& e : listing.entries()) {
        if (!e.isFile)
            continue;
        exact.insert(e.name);
        const QString key = e.name.toCaseFolded();
        const auto it = folded.find(key);
        if (it == folded.end())
            folded.insert(key, e.name);
        else if (e.name < it.value())
            it.value() = e.name;
    }
    QStringList names;
    for (const QString& entry : document.List1.items()) {
        if (exact.contains(entry)) {
            names.append(entry);
            continue;
        }
        const QString onDisk = folded.value(entry.toCaseFolded());
        if (!onDisk.isEmpty())
            names.append(onDisk);
    }
    return names;
}

QString Page_FillDescription(const QString& page)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QStringList lines = page.split(lineBreak);
    static const QRegularExpression meta(QStringLiteral("<meta name=\"description\" content=\"[^\"]*\">"));
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
        if (meta.match(lines.at(i)).hasMatch())
            at = i;
    if (at < 0 || lines.size() < 22)
        return page;
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    const QRegularExpressionMatch t = title.match(lines.at(5).trimmed());
    const QString pageTitle = t.hasMatch() ? Legend_AltText(t.captured(1), QString()) : QString();
    const QString subtitle = Legend_AltText(lines.at(21).trimmed(), QString());
    QString text = pageTitle;
    if (!subtitle.isEmpty() && subtitle != pageTitle)
        text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + subtitle;
    if (text.size() > 300)
        text = text.left(297) + QStringLiteral("...");
    lines[at].replace(meta,
                      QStringLiteral("<meta name=\"description\" content=\"%1\">").arg(Html_Escape(text)));
    // The heading the script would fill in, there from the start, so that
    // nothing below it moves when the script runs.
    // Pages made before the heading was an <h1> keep their <div>.
    static const QRegularExpression heading(QStringLiteral("<(div|h1) id=\"pagetitle\">[^<]*</\\1>"));
    for (QString& line : lines) {
        const QRegularExpressionMatch h = heading.match(line);
        if (h.hasMatch())
            line.replace(
                h.capturedStart(), h.capturedLength(),
                QStringLiteral("<%1 id=\"pagetitle\">%2</%1>").arg(h.captured(1), Html_Escape(pageTitle)));
    }
    return lines.join(lineBreak);
}

namespace {

// The page with its picture list (the first match PictureList_Fill finds)
// emptied, for the fills that come before the list is made again: each of
// them splits the page into lines and joins them, and the old list of a
// slideshow of thousands of pictures runs to megabytes. A list holding what
// one of those fills looks for (a page edited by hand) stays, so that they
// find what they found before.
QString PictureList_Emptied(const QString& page)
{
    static const QRegularExpression list(QStringLiteral("<ul id=\"pictures\">[^\n]*</ul>"));
    const QRegularExpressionMatch m = list.match(page);
    if (!m.hasMatch())
        return page;
    // The description is made of the page's lines 5 and 21 as they stand.
    const qsizetype line = QStringView(page).first(m.capturedStart()).count(u"\r\n");
    if (line == 5 || line == 21)
        return page;
    const QStringView inside = QStringView(page).sliced(m.capturedStart(), m.capturedLength());
    for (const char* mark :
         {"<title>", "<meta name=\"description\"", "<img id=\"slide\"", "pagetitle", kDisplayCopiesScript})
        if (inside.contains(QLatin1String(mark)))
            return page;
    QString out;
    out.reserve(page.size() - m.capturedLength() + 32);
    out += QStringView(page).first(m.capturedStart());
    out += u"<ul id=\"pictures\"></ul>";
    out += QStringView(page).sliced(m.capturedEnd());
    return out;
}

} // namespace

DisplayCopiesSave DisplayCopies_Save(const DisplayCopyServices& with, const QString& page)
{
    DisplayCopiesSave save;
    save.page = page;
    if (!DisplayCopyMaker_Of(with.status))
        return save;
    const SlideshowDocument& document = with.document;
    save.page = Page_FillDescription(PictureList_Emptied(page));
    const QStringList names = DisplayCopies_SlideshowNames(document, with.files);
    // The records the update wrote fill the page: the manifest is read once
    // a save.
    QHash<QString, CopyRecord> records;
    save.result = Update_Records(with, names, &records);
    if (!save.result.ok || records.isEmpty())
        records = Manifest_OfSlideshow(document); // what the lists on disk say
    if (!names.isEmpty())
        save.page = PagePicture_Fill(document, save.page, names.first(), records);
    save.page = Sharing_Fill(document, save.page, names.value(0), SiteAddress_Of(with), records);
    save.page = PictureList_Fill(document, save.page, names, records);
    return save;
}

QString DisplayCopies_Page(const DisplayCopyServices& with, const QString& page)
{
    if (!DisplayCopyMaker_Of(with.status))
        return page;
    const SlideshowDocument& document = with.document;
    const QString filled = Page_FillDescription(page);
    const QStringList names = DisplayCopies_SlideshowNames(document, with.files);
    const QHash<QString, CopyRecord> records = Manifest_OfSlideshow(document);
    const QString pictured =
        names.isEmpty() ? filled : PagePicture_Fill(document, filled, names.first(), records);
    return PictureList_Fill(document,
                            Sharing_Fill(document, pictured, names.value(0), SiteAddress_Of(with), records),
                            names, records);
}

void DisplayCopies_Report(const DisplayCopyServices& with, const DisplayCopiesResult& result)
{
    if (result.ok)
        return;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text =
        QStringLiteral("The slideshow was saved, but Pelmark could not make the display copies of ") +
        (result.failed.isEmpty() ? QStringLiteral("the slideshow")
                                 : QString::number(result.failed.size()) + QStringLiteral(" picture(s)")) +
        QStringLiteral(":     ") + lineBreak + lineBreak + result.reason;
    text +=
        lineBreak + lineBreak +
        QStringLiteral(
            "Visitors get the original files of these pictures until a later save makes the copies.     ");
    with.prompter.inform(Prompter::Icon::Warning, QStringLiteral(" DISPLAY COPIES !"), text);
    with.status.setText(
        QStringLiteral(" The slideshow project was saved; some display copies are missing..."));
}

namespace {

// Where the page's owner publishes the slideshow folder, for the shared links.
QString SiteAddress_Of(const DisplayCopyServices& with)
{
    return with.siteAddress ? with.siteAddress() : QString();
}

// The page's title and description as plain text, from its head.
QString Page_MetaText(const QStringList& lines, const char* pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch())
            return Html_Decode(m.captured(1));
    }
    return {};
}

} // namespace

namespace {

QString Sharing_Fill(const SlideshowDocument& document, const QString& page, const QString& firstName,
                     const QString& siteAddress, const QHash<QString, CopyRecord>& records)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QStringList lines = page.split(lineBreak);
    static const QRegularExpression meta(QStringLiteral("<meta name=\"description\" content=\"[^\"]*\">"));
    qsizetype at = -1;
    QRegularExpressionMatch found;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
        found = meta.match(lines.at(i));
        if (found.hasMatch())
            at = i;
    }
    if (at < 0)
        return page;
    const QString title = Page_MetaText(lines, "<title>(.*)</title>");
    const QString description = Page_MetaText(lines, "<meta name=\"description\" content=\"([^\"]*)\">");
    // The slideshow folder's address: the one on the website when known,
    // else the one the visitor asked for, made up on the server.
    QString base;
    QString prelude;
    if (siteAddress.startsWith(QStringLiteral("http://")) ||
        siteAddress.startsWith(QStringLiteral("https://"))) {
        base = Html_Escape(siteAddress.endsWith(u'/') ? siteAddress : siteAddress + u'/');
    } else {
        prelude = QStringLiteral(
            "<?php $jasUrl = ((empty($_SERVER[\"HTTPS\"]) or $_SERVER[\"HTTPS\"] === \"off\") ? \"http\" : "
            "\"https\") . "
            "\"://\" . (isset($_SERVER[\"HTTP_HOST\"]) ? $_SERVER[\"HTTP_HOST\"] : \"localhost\") . "
            "rtrim(dirname($_SERVER[\"SCRIPT_NAME\"]), \"/\") . \"/\"; ?>");
        base = QStringLiteral("<?php echo htmlspecialchars($jasUrl); ?>");
    }
    QString tags =
        prelude + QStringLiteral("<link rel=\"canonical\" href=\"%1_jas.php\">").arg(base) +
        QStringLiteral("<meta property=\"og:type\" content=\"website\">") +
        QStringLiteral("<meta property=\"og:url\" content=\"%1_jas.php\">").arg(base) +
        QStringLiteral("<meta property=\"og:title\" content=\"%1\">").arg(Html_Escape(title)) +
        QStringLiteral("<meta property=\"og:description\" content=\"%1\">").arg(Html_Escape(description));
    bool large = false;
    if (!firstName.isEmpty()) {
        // The JPEG display copy: every service that shows link previews
        // reads JPEG, not all of them WebP.
        const auto it = records.constFind(firstName);
        const bool copy = it != records.constEnd() && !it->small.isEmpty();
        const QString image = copy ? QString::fromLatin1(kDisplayCopiesFolder) + u'/' +
                                         Url_Escape(DisplayCopy_Name(firstName, u'm'))
                                   : Url_Escape(firstName);
        const int index = ImageFileRecords_IndexOf(document, firstName);
        const QString alt =
            Legend_AltText(index >= 0 ? document.ImageFileRecords.at(index).Legend : QString(), firstName);
        tags += QStringLiteral("<meta property=\"og:image\" content=\"%1%2\">").arg(base, Html_Escape(image));
        if (copy)
            tags += QStringLiteral("<meta property=\"og:image:width\" content=\"%1\">"
                                   "<meta property=\"og:image:height\" content=\"%2\">")
                        .arg(it->small.width())
                        .arg(it->small.height());
        tags += QStringLiteral("<meta property=\"og:image:alt\" content=\"%1\">").arg(Html_Escape(alt));
        large = true;
    }
    tags += QStringLiteral("<meta name=\"twitter:card\" content=\"%1\">")
                .arg(large ? QStringLiteral("summary_large_image") : QStringLiteral("summary"));
    // The line holds the description and what an earlier save put after it.
    QString& line = lines[at];
    line = line.left(found.capturedEnd()) + tags;
    return lines.join(lineBreak);
}

QString PictureList_Fill(const SlideshowDocument& document, const QString& page, const QStringList& names,
                         const QHash<QString, CopyRecord>& records)
{
    // The list of a slideshow of thousands of pictures runs to megabytes: the
    // page is written out once, the list straight into it, rather than split
    // into lines, the list built aside and the lines joined again (each a
    // whole copy at the save's peak of memory). The pattern never crosses a
    // line break, so the first match is the first line's, as line by line.
    static const QRegularExpression list(QStringLiteral("<ul id=\"pictures\">[^\n]*</ul>"));
    const QRegularExpressionMatch m = list.match(page);
    if (!m.hasMatch())
        return page;
    const QString base = QString::fromLatin1(kDisplayCopiesFolder) + u'/';
    QString out;
    // About 240 characters a picture with a legend of a line or two: a
    // reserve short of it would double the buffer near its end, the largest
    // allocation of the whole save.
    out.reserve(page.size() - m.capturedLength() + names.size() * 256 + 64);
    out += QStringView(page).first(m.capturedStart());
    out += u"<ul id=\"pictures\">";
    for (const QString& name : names) {
        const int index = ImageFileRecords_IndexOf(document, name);
        const QString legend = Html_Escape(
            Legend_AltText(index >= 0 ? document.ImageFileRecords.at(index).Legend : QString(), name));
        const auto it = records.constFind(name);
        out += u"<li><a href=\"";
        if (it != records.constEnd() && !it->small.isEmpty() && !it->thumb.isEmpty()) {
            out += Html_Escape(base + Url_Escape(DisplayCopy_Name(name, it->large.isEmpty() ? u'm' : u'l')));
            out += u"\"><img src=\"";
            out += Html_Escape(base + Url_Escape(DisplayCopy_Name(name, u't')));
            out += u"\" width=\"";
            out += QString::number(it->thumb.width());
            out += u"\" height=\"";
            out += QString::number(it->thumb.height());
            out += u'"';
        } else {
            const QString link = Html_Escape(Url_Escape(name));
            out += link;
            out += u"\"><img src=\"";
            out += link;
            out += u"\" width=\"200\"";
        }
        out += u" alt=\"\" loading=\"lazy\"><span>";
        out += legend;
        out += u"</span></a></li>";
    }
    out += u"</ul>";
    out += QStringView(page).sliced(m.capturedEnd());
    return out;
}

} // namespace
