// The legend block of _jas.js comes from disk, where a hand edit, another
// program or a damaged disk can leave anything. The scanner must stop inside
// the text, and whatever it reads must come back unchanged once Pelmark
// quotes it again: a name or legend that changes on the way is lost.

#include "fuzzsupport.h"
#include "slideshow/legendblock.h"

#include <QList>
#include <QString>

namespace {

QString Entry_Line(const LegendBlockEntry& entry, bool asciiOnly)
{
    return u'[' + JsString_Quote(entry.fileName, asciiOnly) + u',' + JsString_Quote(entry.legend, asciiOnly) +
           QStringLiteral(", \"\"],\r\n");
}

void RoundTrip_Check(const QList<LegendBlockEntry>& entries, bool asciiOnly)
{
    QString block;
    for (const LegendBlockEntry& entry : entries)
        block += Entry_Line(entry, asciiOnly);
    QList<LegendBlockEntry> again;
    if (!LegendBlock_Scan(block, again) || again.size() != entries.size())
        std::abort();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (again[i].fileName != entries[i].fileName || again[i].legend != entries[i].legend)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput_Text(data, size);

    QList<LegendBlockEntry> entries;
    qsizetype where = -1;
    const bool scanned = LegendBlock_Scan(text, entries, &where);
    if (!scanned && (where < 0 || where > text.size()))
        std::abort();
    if (scanned) {
        RoundTrip_Check(entries, true);
        RoundTrip_Check(entries, false);
    }

    // The same text as the rest of a whole JavaScript file after "images : [".
    QList<LegendBlockEntry> listed;
    qsizetype end = -1;
    if (LegendList_Scan(text, 0, listed, end)) {
        if (end < 0 || end >= text.size() || text.at(end) != u']')
            std::abort();
    }

    // Any text at all, as a file name and as a legend, must survive quoting.
    RoundTrip_Check({LegendBlockEntry{text, text.left(text.size() / 2)}}, true);
    RoundTrip_Check({LegendBlockEntry{text.right(text.size() / 2), text}}, false);
    return 0;
}
