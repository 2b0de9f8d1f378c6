#pragma once

#include <QString>

class AppState;

// The address on the web of the loaded slideshow's folder, from the FTP
// settings record that matches it: the website's address (https:// unless the
// record names its scheme) followed by the folder below the website
// ("https://www.example.org/slideshow/alps/"). Empty when there are no
// settings or no record matches. Reads the settings only and tells the user
// nothing: a save needs no FTP settings.
QString SiteAddress_FromFtpData(const AppState& app);
