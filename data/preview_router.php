<?php
// Pelmark's router for its own preview server (php -S ... -t DOCUMENT_ROOT
// preview_router.php). The document root may be a wide folder such as the
// home folder: only what lies below the folder Pelmark names in
// PELMARK_PREVIEW_ALLOWED (the websites folder) is served, and never a path
// with a segment starting with "." (settings, keys, version control). Everything
// else gets 404, as if it did not exist.
function pelmark_not_found()
{
	http_response_code(404);
	header('Content-Type: text/plain; charset=UTF-8');
	echo "Not found\n";
	return true;
}

// The path as asked for ("//host/x" is a path here, not a host).
$pelmarkPath = rawurldecode((string) strtok((string) $_SERVER['REQUEST_URI'], '?'));
if (strpos($pelmarkPath, "\0") !== false || strpos($pelmarkPath, '\\') !== false) {
	return pelmark_not_found();
}
foreach (explode('/', $pelmarkPath) as $pelmarkSegment) {
	if ($pelmarkSegment !== '' && $pelmarkSegment[0] === '.') {
		return pelmark_not_found();
	}
}
$pelmarkAllowed = (string) getenv('PELMARK_PREVIEW_ALLOWED');
$pelmarkRoot = realpath($_SERVER['DOCUMENT_ROOT']);
$pelmarkAllowed = $pelmarkAllowed === '' ? $pelmarkRoot : realpath($pelmarkAllowed);
$pelmarkTarget = realpath($_SERVER['DOCUMENT_ROOT'] . $pelmarkPath);
if ($pelmarkAllowed === false || $pelmarkTarget === false) {
	return pelmark_not_found();
}
$pelmarkAllowed = rtrim($pelmarkAllowed, '/');
if ($pelmarkTarget !== $pelmarkAllowed && strpos($pelmarkTarget, $pelmarkAllowed . '/') !== 0) {
	return pelmark_not_found();
}
// Below the allowed folder: the server serves the file (and runs PHP pages).
return false;
