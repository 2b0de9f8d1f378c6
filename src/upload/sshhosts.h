#pragma once

#include <QByteArray>
#include <QString>

// The user's own SSH files, as OpenSSH keeps them: the hosts they trust
// (known_hosts) and their keys (id_ed25519, id_rsa). An SFTP login trusts a
// host only through known_hosts, so Pelmark and ssh agree on every host; a
// host is added there only when the user accepted its key.

// The folder of the SSH files: folder when given, else ~/.ssh.
QString SshFolder_Path(const QString& folder);

// OpenSSH's fingerprint of a host key ("SHA256:" and the unpadded base64 of
// the SHA-256 of the key as the server sends it). Empty for an empty key.
QString SshFingerprint_Of(const QByteArray& key);
// A fingerprint as the user types it ("SHA256:...", with or without the
// prefix) in its one form; empty for anything that is none.
QString SshFingerprint_Normal(const QString& text);

// The key's type as it names itself ("ssh-ed25519"); empty for a key that
// is no SSH key.
QString SshKey_Type(const QByteArray& key);
// The host as known_hosts names it: "host" on port 22, "[host]:port" on another.
QString SshHost_Pattern(const QString& host, int port);
// The known_hosts line trusting key for host:port; empty for a key that is
// no SSH key or a host that would not fit in a line.
QString SshKnownHosts_Line(const QString& host, int port, const QByteArray& key);
// Appends line to folder's known_hosts, making the folder (owner only) and the
// file (owner read and write) when missing. Earlier lines are never touched.
// False, with the reason, when it could not.
[[nodiscard]] bool SshKnownHosts_Add(const QString& folder, const QString& line, QString* error = nullptr);

// The user's key for logging in: id_ed25519, else id_rsa, in folder; empty
// when there is neither. encrypted tells whether it needs a passphrase.
QString SshKey_Find(const QString& folder, bool* encrypted = nullptr);
// Whether the private key file text needs a passphrase (OpenSSH's own form
// with a cipher, or PEM marked encrypted).
bool SshKey_IsEncrypted(const QByteArray& text);
