#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class ProgramLauncher;
class Prompter;
struct HelperStart;

// The colour reference: the fourteen colours the program and the web layout
// use, their values in the program's &H00BBGGRR notation and as #RRGGBB, and a
// converter from a typed web value to the program notation.

struct ColourRow
{
    QString name;         // "vbBLUE_DARK_G"
    int sampleBgr;        // the colour of the sample, 0xBBGGRR
    QString programValue; // "&H00804215&", as shown and copied
    QString webValue;     // "#154280", as shown and copied
};

// The fourteen rows in window order. Rows 0 and 13 show values that differ
// slightly from their samples ("#000002" and "#FFFFFE"): the table is shown as
// it has always been, and the samples keep the true colours.
const QList<ColourRow>& ColourTable();

// 0xBBGGRR as "#RRGGBB".
QString Colour_FromBgr(int bgr);

// The six digits a program value stands for, in web order: "&H00804215&"
// gives "154280". Empty when the text is not "&H00" + six hexadecimal digits +
// "&" (the ampersands may be missing).
QString ProgramValue_WebDigits(const QString& programValue);

struct ColourConversion
{
    QString webValue;     // "#154280"
    QString programValue; // "&H00804215&"
    QString colour;       // "#154280", the sample's colour
};

// A typed web value, six hexadecimal digits RRGGBB, in both notations; nullopt
// for anything else (fewer or more characters, a character that is not a
// hexadecimal digit).
std::optional<ColourConversion> WebDigits_Convert(const QString& digits);

// The colour window's state and what its clicks and keys do, without the
// window. The clipboard is reached only through copyRequested, and only when
// a value is copied: typing in the entry box leaves the user's clipboard alone.
class ColourReference final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourReference)

  public:
    // The converted values, by the index of lblConvertValue.
    enum Converted
    {
        WebValue = 0,
        ProgramValue = 1,
        Name = 2,
        Clipboard = 3
    };
    // How lblConvertValue(3) shows the text last copied.
    enum class ClipboardLook
    {
        None,  // nothing copied yet
        Fresh, // just copied: yellow
        Stale  // the entry box changed since: grey
    };

    explicit ColourReference(QObject* parent = nullptr);

    // A mouse press on sample row: with a modifier key held it chooses the
    // background of the rows, without one their text colour.
    void sampleClick(int row, bool modifier);
    // A click on a row's program value or web value: copies it and puts its
    // six digits into the entry box.
    void programValueClick(int row);
    void webValueClick(int row);
    // A click on lblConvertValue(index): the web and program values are
    // copied when they hold a value; the others do nothing.
    void convertedValueClick(int index);
    // The user changed the entry box (letters are turned into upper case here).
    void entryEdited(const QString& text);
    // Enter in the entry box: six hexadecimal digits are converted; anything
    // else converts nothing (six characters that are not hexadecimal are
    // marked as wrong).
    void entryEnter();

    // --- What the window shows ---------------------------------------------------
    QString foreName() const { return m_foreName; } // lblColorValue(0)
    QString backName() const { return m_backName; } // lblColorValue(1)
    QString foreColour() const { return m_foreColour; }
    QString backColour() const { return m_backColour; }
    int wideSample() const { return m_wideSample; } // the sample shown wide, -1 for none
    QString convertedValue(int index) const { return m_converted.at(size_t(index)); }
    ClipboardLook clipboardLook() const { return m_clipboardLook; }
    QString sampleColour() const { return m_sampleColour; } // lblColorsSample
    QString entryText() const { return m_entry; }
    bool entryWrong() const { return m_entryWrong; }

  signals:
    // Something the window shows changed.
    void changed();
    // The text to put on the clipboard.
    void copyRequested(const QString& text);
    // The entry box got a value from a click and takes the focus.
    void entryFilled(const QString& text);

  private:
    void copy(const QString& text);

    QString m_foreName;
    QString m_backName;
    QString m_foreColour;
    QString m_backColour;
    int m_wideSample = -1;
    std::array<QString, 4> m_converted;
    ClipboardLook m_clipboardLook = ClipboardLook::None;
    QString m_sampleColour = QStringLiteral("#FFFFFF");
    QString m_entry;
    bool m_entryWrong = false;
};

// "Open Advanced Color Editor" and the Debug menu's "Open - Huevane - an
// Advanced Color Editor...": starts pelmark-huevane (programFolder, else
// PATH) with "--silent" through launcher and does not wait. A missing or
// failing program is told in a message box.
[[nodiscard]] HelperStart ColorEditor_Start(ProgramLauncher& launcher, const QString& programFolder,
                                            Prompter& prompter);
