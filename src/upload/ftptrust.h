#pragma once

#include "upload/ftpclient.h"

#include <QString>

class SettingsStore;

// What Pelmark remembers about the FTP hosts it logged in to, so a password
// never goes in clear to a host that has shown it can encrypt, and a
// certificate the user trusted once (self-signed) is accepted again, and
// only that one. Kept in the settings store (FtpTrustedCertificates,
// FtpTlsHosts), per "host:port".

// A SHA-256 fingerprint in its one form, "AB:CD:..." (32 bytes); typed in
// any case, with or without colons or blanks. Empty for anything else.
QString FtpFingerprint_Normal(const QString& text);

// login with the pinned certificate and the TLS requirement of its host.
FtpLogin FtpTrust_Apply(const SettingsStore& store, FtpLogin login);
// After a successful login: a host that used TLS is remembered as such.
void FtpTrust_Remember(SettingsStore& store, const FtpLogin& login, const FtpClient& client);
// The same from a run that told whether its login used TLS.
void FtpTrust_RememberTls(SettingsStore& store, const FtpLogin& login, bool tlsUsed);
// The user trusts this certificate for server ("host" or "host:port"): it
// replaces any earlier one, and the host counts as seen with TLS.
// Does nothing with a text that is no fingerprint.
void FtpTrust_TrustCertificate(SettingsStore& store, const QString& server, const QString& fingerprint);
// The fingerprint trusted for server, empty for none.
QString FtpTrust_Fingerprint(const SettingsStore& store, const QString& server);
// Whether server has offered TLS before.
bool FtpTrust_TlsSeen(const SettingsStore& store, const QString& server);
// Forgets the host's certificate and that it offered TLS.
void FtpTrust_Forget(SettingsStore& store, const QString& server);
