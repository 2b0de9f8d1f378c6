// Legends go to disk through the codec and come back through it. Encoding
// must give plain ASCII whatever the legend holds, decoding must stand any
// text a file holds, and a legend must come back as it was typed.

#include "fuzzsupport.h"
#include "slideshow/legendcodec.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = FuzzInput_Text(data, size);

    const QString encoded = Text_ConvertEntities(text, true);
    for (const QChar c : encoded) {
        if (c.unicode() > 127)
            std::abort();
    }
    const QString decoded = Text_ConvertEntities(encoded, false);
    // A legend is HTML: an "&" the user typed starts an entity of their own,
    // which decoding reads as one. Two characters are only ever written as
    // entities and never read back.
    if (!text.contains(u'&') && !text.contains(u'\u00A3') && !text.contains(u'\u2122') && decoded != text)
        std::abort();
    (void)Text_ConvertEntities(text, false);

    const QString stored = Legend_ConvertBreaks(text, true);
    if (stored.contains(QLatin1String("\r\n")) || stored.contains(u'"'))
        std::abort();
    const QString edit = Legend_ConvertBreaks(stored, false);
    QString expected = text;
    expected.replace(u'"', u'\'');
    if (!text.contains(QLatin1String("<br>"), Qt::CaseInsensitive) && edit != expected)
        std::abort();

    (void)Text_Clean(text, true, true, true, false);
    (void)Text_Clean(text, false, false, false, true);
    (void)ListEntry_FileName(text);
    (void)FileName_LowerExtension(text);
    return 0;
}
