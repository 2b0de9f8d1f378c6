<?php
// Sets the password of the slideshow login (login.txt). Run it on your own
// computer, not on the web server:
//     php login.php
// It asks for the new password twice and writes its hash (never the password
// itself) into login_config.php beside it. Upload login_config.php with login.txt.
if (PHP_SAPI !== 'cli') {
	http_response_code(404);
	exit;
}
// Asked once, before anything is read: asking later loses buffered input.
$pelmarkTty = stream_isatty(STDIN);
function pelmark_ask($prompt)
{
	global $pelmarkTty;
	fwrite(STDOUT, $prompt);
	$tty = $pelmarkTty;
	if ($tty) {
		shell_exec('stty -echo');
	}
	$line = fgets(STDIN);
	if ($tty) {
		shell_exec('stty echo');
		fwrite(STDOUT, PHP_EOL);
	}
	return $line === false ? '' : rtrim($line, "\r\n");
}
$password = pelmark_ask('New password: ');
if (strlen($password) < 8) {
	fwrite(STDERR, 'The password must have at least 8 characters; nothing was changed.' . PHP_EOL);
	exit(1);
}
if (pelmark_ask('Once more: ') !== $password) {
	fwrite(STDERR, 'The two passwords differ; nothing was changed.' . PHP_EOL);
	exit(1);
}
$hash = password_hash($password, PASSWORD_DEFAULT);
$text = "<?php\r\n// The hash of the slideshow login's password, written by login.php.\r\nreturn " . var_export($hash, true) . ";\r\n";
$target = __DIR__ . '/login_config.php';
$scratch = $target . '.new';
if (file_put_contents($scratch, $text) !== strlen($text) || !rename($scratch, $target)) {
	@unlink($scratch);
	fwrite(STDERR, 'Unable to write ' . $target . PHP_EOL);
	exit(1);
}
fwrite(STDOUT, 'The new password is set in ' . $target . PHP_EOL);
