#pragma once

#include <QString>

#include <functional>

// The names of the files in folder as Folder_FileNames (folderlisting.h)
// finds them, handed to visit one at a time as the folder is read, for a
// caller that keeps less than every name (thousands of display copies).
// False when the folder cannot be read.
bool Folder_VisitFileNames(const QString& folder, const std::function<void(const QString&)>& visit);
