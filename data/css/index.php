<?php
// The folder's address opens its slideshow page.
header("Location: _jas.php");
exit;
?>
