#include "slideshow/legendcodec.h"

#include "base/prompter.h"
#include "platform/textfile.h"
#include "slideshow/slideshowdocument.h"

#include <QStringView>

namespace {

const QChar kBlank = u' ';
const QChar kTab = u'\t';
const QChar kCr = u'\r';
const QChar kLf = u'\n';
// The clean-up below works on views. This one views a literal: a view of the
// shared QString would be taken during static initialisation, possibly before
// that string exists, and then see nothing (every text would "start" with it).
constexpr QStringView kCrLf = u"\r\n";

// One row of the entity table. The order of the rows is the order in which
// the characters are replaced.
struct EntityRow
{
    QStringView characters;
    QStringView entity;
    bool encoded;
    bool decoded;
};

// Legends and page texts written by every earlier version use exactly these
// entities, "&9742;" included, so the table must not change.
const EntityRow kEntities[] = {
    {u"\u00E6", u"&aelig;", true, true},  // æ
    {u"\u00F8", u"&oslash;", true, true}, // ø
    {u"\u00E5", u"&aring;", true, true},  // å
    {u"\u00C6", u"&AElig;", true, true},  // Æ
    {u"\u00D8", u"&Oslash;", true, true}, // Ø
    {u"\u00C5", u"&Aring;", true, true},  // Å
    {u"\u00A9", u"&copy;", true, true},   // ©
    {u"\u00AE", u"&reg;", true, true},    // ®
    {u"\u00B5", u"&micro;", true, true},  // µ
    {u"\u20AC", u"&euro;", true, true},   // €
    {u"\u00A3", u"&pound;", true, false}, // £
    {u"\u2122", u"&trade;", true, false}, // ™
    {u"|\u00A4|", u"&9742;", true, true}, // |¤|
    {u"@", u"&#64;", false, true},        // decoded last
};

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == kBlank)
        ++begin;
    while (end > begin && s.at(end - 1) == kBlank)
        --end;
    return s.sliced(begin, end - begin);
}

// s without the characters asked for, every run of blanks as one blank and no
// blank at either end, in one pass. Deleting first and collapsing once gives
// the same text as deleting and collapsing in turns.
QString dropAndSingleBlanks(QStringView s, bool dropBreaks)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == kTab || (dropBreaks && (c == kCr || c == kLf)))
            continue;
        if (c == kBlank && (out.isEmpty() || out.back() == kBlank))
            continue;
        out.append(c);
    }
    if (!out.isEmpty() && out.back() == kBlank)
        out.chop(1);
    return out;
}

// True when dropAndSingleBlanks(s, dropBreaks) would change s (a trimmed
// view): it holds a TAB, a break to drop, or two blanks in a row.
bool needsDropOrSingleBlanks(QStringView s, bool dropBreaks)
{
    QChar previous;
    for (const QChar c : s) {
        if (c == kTab || (dropBreaks && (c == kCr || c == kLf)) || (c == kBlank && previous == kBlank))
            return true;
        previous = c;
    }
    return false;
}

// The key a look-up compares: line breaks and runs of blanks cleaned away,
// then every ">" removed (list entries may carry "> date" after the name).
QString lookupKey(const QString& name)
{
    QString key = Text_Clean(name, false, false, false, true);
    key.remove(u'>');
    return key;
}

// The name as it is, blanks inside kept: "autumn  valley.jpg" is another file
// than "autumn valley.jpg". Tried first; the cleaned key after it.
QString exactKey(const QString& name)
{
    QString key = name;
    key.remove(u'\r');
    key.remove(u'\n');
    key.remove(u'>');
    return trimBlanks(key).toString();
}

template <typename Find> int lookUp(const QString& name, Find find)
{
    const QString exact = exactKey(name);
    const int i = find(exact);
    if (i >= 0)
        return i;
    const QString cleaned = lookupKey(name);
    return cleaned == exact ? -1 : find(cleaned);
}

// Every character outside ASCII becomes an entity of the table or a numeric
// reference, so the result is plain ASCII: the same pass serves for the text
// and, appended straight as bytes, for the file a save writes.
void put(QString& out, char c)
{
    out.append(QLatin1Char(c));
}

void put(QByteArray& out, char c)
{
    out.append(c);
}

template <typename Out> void encodeEntitiesInto(QStringView text, Out& out)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80 && c != u'|') { // the common case: plain ASCII
            put(out, char(c.unicode()));
            continue;
        }
        const QStringView rest = QStringView(text).sliced(i);
        const EntityRow* hit = nullptr;
        for (const EntityRow& row : kEntities) {
            if (row.encoded && rest.startsWith(row.characters)) {
                hit = &row;
                break;
            }
        }
        if (hit) {
            for (const QChar e : hit->entity)
                put(out, char(e.unicode()));
            i += hit->characters.size() - 1;
        } else if (c.unicode() < 0x80) {
            put(out, char(c.unicode()));
        } else {
            // The page tells the browser UTF-8 while the file is Windows-1252:
            // only a numeric reference reaches the visitor as the character.
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(c, text.at(++i));
            put(out, '&');
            put(out, '#');
            for (const char d : QByteArray::number(quint32(code)))
                put(out, d);
            put(out, ';');
        }
    }
}

QString encodeEntities(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    encodeEntitiesInto(text, out);
    return out;
}

// A numeric character reference ("&#252;", "&#xFC;") at the start of s for a
// character outside ASCII: its code point and length. References to ASCII
// characters stay as they are, so that "&#60;" a user wrote to show a "<"
// never turns into markup.
bool numericReference(QStringView s, char32_t& code, qsizetype& length)
{
    if (s.size() < 4 || s.at(1) != u'#')
        return false;
    const bool hex = s.at(2) == u'x' || s.at(2) == u'X';
    qsizetype k = hex ? 3 : 2;
    quint32 value = 0;
    const qsizetype first = k;
    while (k < s.size() && k - first < 8) {
        const QChar d = s.at(k);
        int v = -1;
        if (d >= u'0' && d <= u'9')
            v = d.unicode() - u'0';
        else if (hex && d >= u'a' && d <= u'f')
            v = d.unicode() - u'a' + 10;
        else if (hex && d >= u'A' && d <= u'F')
            v = d.unicode() - u'A' + 10;
        if (v < 0)
            break;
        value = value * (hex ? 16 : 10) + quint32(v);
        ++k;
    }
    if (k == first || k >= s.size() || s.at(k) != u';')
        return false;
    if (value < 0x80 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    code = value;
    length = k + 1;
    return true;
}

QString decodeEntities(const QString& text)
{
    // Most texts hold no entity at all: they come back shared, not copied.
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The run up to the next "&" goes in one append.
        if (amp < i)
            amp = text.indexOf(u'&', i);
        if (amp < 0)
            amp = n;
        if (amp > i) {
            out.append(text.constData() + i, amp - i);
            i = amp;
            if (i >= n)
                break;
        }
        const QChar c = text.at(i);
        const QStringView rest = QStringView(text).sliced(i);
        const EntityRow* hit = nullptr;
        for (const EntityRow& row : kEntities) {
            if (row.decoded && rest.startsWith(row.entity)) {
                hit = &row;
                break;
            }
        }
        char32_t code = 0;
        qsizetype length = 0;
        if (hit) {
            out.append(hit->characters);
            i += hit->entity.size() - 1;
        } else if (numericReference(rest, code, length)) {
            out.append(QString::fromUcs4(&code, 1));
            i += length - 1;
        } else {
            out.append(c);
        }
    }
    return out;
}

int recordIndexOf(const SlideshowDocument& document, const QString& key)
{
    const QList<ImageFileRecord>& records = document.ImageFileRecords;
    ImageFileRecordsIndex& cache = document.ImageFileRecordsLookup;
    const bool current = cache.names.isBuilt() && cache.builtFrom.size() == records.size() &&
                         cache.builtFrom.constData() == records.constData();
    if (!current) {
        cache.builtFrom = records;
        cache.names.reset(records.size());
        for (int i = 0; i < records.size(); ++i)
            cache.names.add(records.at(i).FileName, i);
    }
    const int i = cache.names.find(FoldedNameIndex::fold(key));
    if (i < 0 || records.at(i).FileName.compare(key, Qt::CaseInsensitive) == 0)
        return i;
    // The folding disagreed with compare(): trust compare().
    for (int j = 0; j < records.size(); ++j)
        if (records.at(j).FileName.compare(key, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

} // namespace

QString Text_Clean(const QString& text, bool stripLeadingBreaks, bool stripTrailingBreaks, bool removeTabs,
                   bool removeAllBreaks)
{
    // Views, not copies: the whole legend block of a large slideshow
    // passes through here, and a leading run of breaks must not cost a
    // copy per break.
    QStringView s = trimBlanks(text);
    if (stripLeadingBreaks)
        while (s.startsWith(kCrLf))
            s = trimBlanks(s.sliced(2));
    if (stripTrailingBreaks)
        while (s.endsWith(kCrLf))
            s = trimBlanks(s.chopped(2));
    if (removeTabs || removeAllBreaks) {
        if (s.size() == text.size() && !needsDropOrSingleBlanks(s, removeAllBreaks))
            return text;
        return dropAndSingleBlanks(s, removeAllBreaks);
    }
    // A text that is clean already comes back shared, not copied.
    return s.size() == text.size() ? text : s.toString();
}

QString Text_ConvertEntities(const QString& text, bool encode)
{
    if (text.isEmpty())
        return QString();
    return encode ? encodeEntities(text) : decodeEntities(text);
}

QByteArray Text_EncodeEntitiesLine(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 8 + 2);
    encodeEntitiesInto(text, bytes);
    bytes.append("\r\n", 2);
    return bytes;
}

void Text_EncodeEntitiesAppend(QStringView text, QByteArray& out)
{
    encodeEntitiesInto(text, out);
}

QString Legend_ConvertBreaks(const QString& text, bool toStored)
{
    QString s = text;
    if (toStored)
        s.replace(kCrLf.toString(), QStringLiteral("<BR>"));
    else
        s.replace(QStringLiteral("<BR>"), kCrLf.toString(), Qt::CaseInsensitive);
    s.replace(u'"', u'\'');
    return s;
}

int Legend_CountLines(Prompter& prompter, const QString& legend)
{
    const qsizetype breaks = legend.count(kCrLf) + legend.count(QStringLiteral("<BR>"), Qt::CaseInsensitive);
    const int lines = breaks == 0 ? 0 : int(breaks) + 1;
    if (lines > 5)
        prompter.message(Prompter::Icon::Information, Prompter::Buttons::Ok, 1,
                         QStringLiteral(" TOO MANY LINES !"),
                         QStringLiteral("Maximum number of lines in the legend is five!     "));
    return lines;
}

QString Legend_NotIncludedText()
{
    return QStringLiteral("This image is NOT included in the Slideshow..!");
}

QString Legend_Get(const ImageFileList& imageFiles, const SlideshowDocument& document,
                   const QString& fileName)
{
    const QString fallback = QStringLiteral("legend");
    // The records share the image file list's index.
    const int i = ImageFileList_IndexOf(imageFiles, fileName);
    if (i < 0 || i >= document.ImageFileRecords.size())
        return fallback;
    QString s = Text_Clean(document.ImageFileRecords.at(i).Legend, false, false, false, true);
    s.replace(QStringLiteral("<br>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    return s;
}

int ImageFileList_IndexOf(const ImageFileList& imageFiles, const QString& name)
{
    return lookUp(name, [&imageFiles](const QString& key) { return imageFiles.indexOfCaseInsensitive(key); });
}

int JavaFileList_IndexOf(const SlideshowDocument& document, const QString& name)
{
    return lookUp(name,
                  [&document](const QString& key) { return document.List1.indexOfCaseInsensitive(key); });
}

int ImageFileRecords_IndexOf(const SlideshowDocument& document, const QString& name)
{
    return lookUp(name, [&document](const QString& key) { return recordIndexOf(document, key); });
}

QString ListEntry_FileName(const QString& text)
{
    const qsizetype at = text.indexOf(u'>');
    const QStringView part = at < 0 ? QStringView(text) : QStringView(text).first(at);
    return trimBlanks(part).toString();
}

QString FileName_LowerExtension(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return name;
    return name.first(dot) + u'.' + name.sliced(dot + 1).toLower();
}
