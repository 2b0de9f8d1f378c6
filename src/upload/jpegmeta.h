#pragma once

#include <QByteArray>

// Location data in the metadata of a JPEG file, removed in a copy of its
// bytes before the picture goes public. Cameras and phones write where a
// photo was taken (the EXIF GPS block, and the same facts again in XMP); a
// visitor of the website has no need of it.
//
// Only the metadata segments change, and each keeps its length: the GPS block
// and its values are overwritten with zero bytes and unhooked from the first
// image directory, XMP's GPS properties are blanked with spaces. The picture
// data, and so the file's size, stay byte for byte as they were, which keeps
// "the same size on the server" a valid check of an unchanged picture.

// The bytes of a JPEG file from its start up to (not including) its first
// scan, the part that holds all metadata. Empty when bytes is no JPEG.
qsizetype Jpeg_MetadataLength(const QByteArray& bytes);

// Removes the location data from the JPEG file in bytes (the whole file or
// at least its first Jpeg_MetadataLength bytes). True when anything changed.
// Damaged or unusual metadata is left as it is rather than guessed at.
bool Jpeg_RemoveLocation(QByteArray& bytes);

// Whether the file's metadata holds location data (a GPS block or XMP GPS
// properties).
bool Jpeg_HasLocation(const QByteArray& bytes);
