#pragma once

class FtpClient;
class UploadReporter;
struct UploadJobInput;
struct UploadResult;

// Sends the slideshow's display copies (the folder _jas_img and the script of
// their sizes) that the server lacks or holds in another size, as the images
// are sent. Nothing happens, not even a folder on the server, when the
// slideshow has no copies. Leaves the client in the slideshow's folder.
// Failed transfers are added to result.Failed; the number of files sent.
int DisplayCopies_Upload(FtpClient& ftp, const UploadJobInput& input, UploadReporter& reporter,
                         UploadResult& result);
