/*
 * Holds the colour table, the conversions between the program's &H00BBGGRR notation and #RRGGBB,
 * and the ColourReference state that the colour window drives. Row clicks set the chosen text and
 * background colours or copy a value and fill the entry box. Typing clears the converted values,
 * and Enter converts six hexadecimal digits. Every state change ends with changed(), so a view can
 * redraw from the getters, while copying leaves only through copyRequested. Row indices coming
 * from the view are checked against the table, and bad ones are dropped without a signal.
 * ColorEditor_Start launches the helper editor and reports a missing or failed start in a message
 * box.
 */
#include "colours/colours.h"

#include "base/prompter.h"
#include "platform/launcher.h"
#include "platform/textfile.h"

#include <QRegularExpression>

namespace {

using Text::kCrLf;
// Marks a converted value that could not be made. convertedValueClick treats it as no value, and
// the constructor fills all four converted slots with it, clipboard included.
const QString kUnknown = QStringLiteral("?");

bool Text_IsHex(const QString& text)
{
    // Built once, on first use. The pattern also matches an empty string, so each caller checks
    // for six characters before asking.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return hex.match(text).hasMatch();
}

// "AABBCC" -> "CCBBAA": the three pairs in reverse order, which turns BBGGRR
// into RRGGBB and back.
QString Pairs_Reverse(const QString& six)
{
    // Example: "804215" gives "15" + "42" + "80" = "154280". Callers pass exactly six characters.
    return six.mid(4, 2) + six.mid(2, 2) + six.mid(0, 2);
}

int Row_Checked(int row)
{
    // Gives -1 for a row outside the table, so the click handlers return before touching any state
    // or emitting changed.
    return row >= 0 && row < ColourTable().size() ? row : -1;
}

} // namespace

const QList<ColourRow>& ColourTable()
{
    // A function-local static: built on the first call and kept for the program's life, so the
    // returned reference stays valid. The constructor takes the first row as the default text
    // colour and the last as the default background.
    static const QList<ColourRow> rows{
        {QStringLiteral("vbBLACK_G"), 0x000000, QStringLiteral("&H00000000&"), QStringLiteral("#000002")},
        {QStringLiteral("vbGREY_G"), 0x505050, QStringLiteral("&H00505050&"), QStringLiteral("#505050")},
        {QStringLiteral("vbGREY_LIGHT_G"), 0xF0F0F0, QStringLiteral("&H00F0F0F0&"),
         QStringLiteral("#F0F0F0")},
        {QStringLiteral("vbBLUE_BRIGHT_G"), 0xD20000, QStringLiteral("&H00D20000&"),
         QStringLiteral("#0000D2")},
        {QStringLiteral("vbBLUE_DARK_G"), 0x804215, QStringLiteral("&H00804215&"), QStringLiteral("#154280")},
        {QStringLiteral("vbBLUE_LIGHT_G"), 0xF9E2CF, QStringLiteral("&H00F9E2CF&"),
         QStringLiteral("#CFE2F9")},
        {QStringLiteral("vbGREEN_DARK_G"), 0x105C0D, QStringLiteral("&H00105C0D&"),
         QStringLiteral("#0D5C10")},
        {QStringLiteral("vbGREEN_LIGHT_G"), 0xA5FCDA, QStringLiteral("&H00A5FCDA&"),
         QStringLiteral("#DAFCA5")},
        {QStringLiteral("vbRED_DARK_G"), 0x000096, QStringLiteral("&H00000096&"), QStringLiteral("#960000")},
        {QStringLiteral("vbRED_LIGHT_G"), 0x8B8BFF, QStringLiteral("&H008B8BFF&"), QStringLiteral("#FF8B8B")},
        {QStringLiteral("vbYELLOW_DARK_G"), 0x00FFFF, QStringLiteral("&H0000FFFF&"),
         QStringLiteral("#FFFF00")},
        {QStringLiteral("vbYELLOW_LIGHT_G"), 0xE5FFFF, QStringLiteral("&H00E5FFFF&"),
         QStringLiteral("#FFFFE5")},
        {QStringLiteral("vbCYAN_LIGHT_G"), 0xFAFAD8, QStringLiteral("&H00FAFAD8&"),
         QStringLiteral("#D8FAFA")},
        {QStringLiteral("vbWHITE_G"), 0xFFFFFF, QStringLiteral("&H00FEFFFF&"), QStringLiteral("#FFFFFE")},
    };
    return rows;
}

QString Colour_FromBgr(int bgr)
{
    // The low byte is red: 0x804215 gives red 0x15, green 0x42 and blue 0x80, so "#154280".
    const int red = bgr & 0xFF;
    const int green = (bgr >> 8) & 0xFF;
    const int blue = (bgr >> 16) & 0xFF;
    // Each byte is padded to two hex digits. arg writes them in lower case, so toUpper makes the
    // result match the table's web values.
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString ProgramValue_WebDigits(const QString& programValue)
{
    QString text = programValue;
    // Removes every ampersand, not only the outer ones, so "&H00804215&" becomes "H00804215".
    text.remove(QLatin1Char('&'));
    if (!text.startsWith(QStringLiteral("H00"), Qt::CaseInsensitive))
        return QString();
    const QString digits = text.mid(3);
    if (digits.size() != 6 || !Text_IsHex(digits))
        return QString();
    // Upper-cased before reversing: "804215" comes back as "154280".
    return Pairs_Reverse(digits.toUpper());
}

std::optional<ColourConversion> WebDigits_Convert(const QString& digits)
{
    if (digits.size() != 6 || !Text_IsHex(digits))
        return std::nullopt;
    // Lower-case input is accepted: "cfe2f9" gives web "#CFE2F9" and program "&H00F9E2CF&".
    const QString web = digits.toUpper();
    ColourConversion result;
    result.webValue = QStringLiteral("#") + web;
    result.programValue = QStringLiteral("&H00") + Pairs_Reverse(web) + QStringLiteral("&");
    result.colour = result.webValue;
    return result;
}

// --- ColourReference -------------------------------------------------------------------

ColourReference::ColourReference(QObject* parent) : QObject(parent)
{
    const QList<ColourRow>& table = ColourTable();
    m_foreName = table.first().name;
    m_foreColour = Colour_FromBgr(table.first().sampleBgr);
    m_backName = table.last().name;
    m_backColour = Colour_FromBgr(table.last().sampleBgr);
    // All four slots, the clipboard's included, show "?" until something is converted or copied.
    m_converted.fill(kUnknown);
}

void ColourReference::sampleClick(int row, bool modifier)
{
    if (Row_Checked(row) < 0)
        return;
    const ColourRow& colour = ColourTable().at(row);
    // Only a background choice moves the wide sample, so plain clicks leave it on the background
    // row.
    if (modifier) {
        m_backName = colour.name;
        m_backColour = Colour_FromBgr(colour.sampleBgr);
        m_wideSample = row;
    } else {
        m_foreName = colour.name;
        m_foreColour = Colour_FromBgr(colour.sampleBgr);
    }
    emit changed();
}

void ColourReference::copy(const QString& text)
{
    // Sets only the clipboard slot and its look. Callers emit changed afterwards, so the view
    // redraws once.
    m_converted[Clipboard] = text;
    m_clipboardLook = ClipboardLook::Fresh;
    emit copyRequested(text);
}

void ColourReference::programValueClick(int row)
{
    if (Row_Checked(row) < 0)
        return;
    const ColourRow& colour = ColourTable().at(row);
    // The web and program slots keep what they held; only the name and the entry change. Row 3
    // copies "&H00D20000&" and fills the box with "0000D2".
    copy(colour.programValue);
    m_converted[Name] = colour.name;
    m_entry = ProgramValue_WebDigits(colour.programValue);
    m_entryWrong = false;
    emit changed();
    // Emitted after changed, so the view already shows the new entry text when it takes the focus.
    emit entryFilled(m_entry);
}

void ColourReference::webValueClick(int row)
{
    if (Row_Checked(row) < 0)
        return;
    const ColourRow& colour = ColourTable().at(row);
    copy(colour.webValue);
    m_converted[Name] = colour.name;
    m_entry = colour.webValue.mid(1);
    m_entryWrong = false;
    emit changed();
    emit entryFilled(m_entry);
}

void ColourReference::convertedValueClick(int index)
{
    // Only the web and program slots can be copied; clicks on the name and clipboard slots are
    // ignored.
    if (index != WebValue && index != ProgramValue)
        return;
    const QString value = m_converted.at(size_t(index));
    // "?" and an empty label hold no value: the clipboard keeps what it has.
    if (value.isEmpty() || value == kUnknown)
        return;
    copy(value);
    emit changed();
}

void ColourReference::entryEdited(const QString& text)
{
    const QString upper = text.toUpper();
    // An edit whose upper-case text equals the current entry, such as "abc" when the entry is
    // "ABC", changes nothing and emits nothing.
    if (upper == m_entry)
        return;
    m_entry = upper;
    m_entryWrong = false;
    // The values shown no longer belong to the box; the clipboard still holds
    // what was copied last, shown grey.
    m_converted[WebValue].clear();
    m_converted[ProgramValue].clear();
    m_converted[Name].clear();
    // None stays None, because nothing has been copied yet.
    if (m_clipboardLook == ClipboardLook::Fresh)
        m_clipboardLook = ClipboardLook::Stale;
    m_sampleColour = QStringLiteral("#FFFFFF");
    emit changed();
}

void ColourReference::entryEnter()
{
    // Any length but six leaves the values and the wrong mark as they are.
    if (m_entry.size() != 6)
        return;
    const std::optional<ColourConversion> conversion = WebDigits_Convert(m_entry);
    if (!conversion) {
        // Six characters with a non-hex one, such as "12345G", are marked wrong and show "?". The
        // sample keeps the white that entryEdited set.
        m_entryWrong = true;
        m_converted[WebValue] = kUnknown;
        m_converted[ProgramValue] = kUnknown;
        emit changed();
        return;
    }
    m_entryWrong = false;
    m_converted[WebValue] = conversion->webValue;
    m_converted[ProgramValue] = conversion->programValue;
    m_sampleColour = conversion->colour;
    // A value of the table is named, as a click on its row names it.
    m_converted[Name].clear();
    // Compared with the table's upper-case web values. "154280" names vbBLUE_DARK_G; "000000"
    // names nothing, because row 0 shows "#000002".
    for (const ColourRow& row : ColourTable()) {
        if (row.webValue == conversion->webValue) {
            m_converted[Name] = row.name;
            break;
        }
    }
    emit changed();
}

HelperStart ColorEditor_Start(ProgramLauncher& launcher, const QString& programFolder, Prompter& prompter)
{
    const HelperStart result = HelperProgram_Start(launcher, programFolder, QStringLiteral("pelmark-huevane"),
                                                   {QStringLiteral("--silent")});
    // Outcomes other than Missing and NotStarted show no message; the result is returned in every
    // case.
    if (result.outcome == HelperStart::Outcome::Missing) {
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" COLOR EDITOR NOT FOUND !"),
                        QStringLiteral("The advanced color editor 'pelmark-huevane' was not found     ") +
                            kCrLf + kCrLf + QStringLiteral("Looked in the program folder ") + programFolder +
                            kCrLf + QStringLiteral("and in the folders of the PATH."));
    } else if (result.outcome == HelperStart::Outcome::NotStarted) {
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" COLOR EDITOR NOT STARTED !"),
                        QStringLiteral("The advanced color editor could not be started:     ") + kCrLf +
                            kCrLf + result.program);
    }
    return result;
}
