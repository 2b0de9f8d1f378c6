#pragma once

#include <QString>

// One entry of the legend block of _jas.js: an image and its legend, as the
// block's scanner reads them and the loaded slideshow holds them until the
// lists are filled.
struct LegendBlockEntry
{
    QString fileName; // exactly as written in the string, escapes resolved
    QString legend;   // the second string as written (FileInfo suffix and all); empty when missing
};
