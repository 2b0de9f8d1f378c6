#pragma once

#include <QString>

struct SlideshowServices;

// The page _jas.php is addressed by numbered lines: every line, trimmed of
// blanks, gets a five-character tag "[001]", "[002]", ... in front and a CR LF
// after it. Line breaks at the two ends of the result are removed.
QString TaggedText_Build(const QString& phpText);
// The text of line n after its tag (entity-decoded when decode is set); empty
// when tagged is not a tagged text or has no line n.
QString TaggedLine_Get(const QString& tagged, int n, bool decode);

// Takes the layout state out of the loaded page and column style sheet: the
// layout editor's text fields, the number of columns, the gradients, the
// colours and sizes, the protection state. On the first reading after an open
// it runs the analysis and repair of the system files first.
void SystemFiles_Read(SlideshowServices& with);
