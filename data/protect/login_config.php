<?php
// The hash of the slideshow login's password. Empty: no password is set yet,
// and the login lets nobody in. Run "php login.php" to set one.
return '';
